// What the operations do to the caller's records, and the session values
// they read at call time.

#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiLeave.h"
#include "shared/api/ApiProvider.h"
#include "shared/api/ApiSquare.h"
#include "shared/api/ApiUser.h"
#include "shared/api/Apistudentinfo.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/UserInfo.h"

#include "ApiTestRows.h"

namespace {

using testing_support::ScriptedService;
using Fields = std::vector<ScriptedService::Field>;

// Signed-in fixture with a scripted sender, so a test can compare the record it passed in with the
// fields that went out.
class ApiRecordsTest : public testing_support::EnvironmentTest {
protected:
    ApiRecordsTest()
        : sender_(ScriptedService::install())
    {
        api_test::signIn();
    }

    // Needs at least one sent request, since back() on an empty container is undefined.
    Fields lastFields() const { return ScriptedService::fields(sender_->sent().back()); }

    std::shared_ptr<ScriptedService> sender_;
};

TEST_F(ApiRecordsTest, UploadsTakeTheirPictureKeysOutOfTheCallersRecord)
{
    auto profile = DataItem::fromDictionary({ { "nickName", "n" }, { "image", "old" } });
    // No picture is given, yet the old image text must still disappear, from the record and from
    // the request.
    ApiUser::updateUserInfo(profile, std::nullopt, {});
    EXPECT_FALSE(profile->hasKey("image"));
    EXPECT_EQ(lastFields(), (Fields { { "userId", "u" }, { "userToken", "t" }, { "nickName", "n" } }));

    auto student = DataItem::fromDictionary({ { "id", "9" }, { "image", "old" } });
    Apistudentinfo::updateStudentInfo(student, std::nullopt, {});
    EXPECT_FALSE(student->hasKey("image"));

    auto child = DataItem::fromDictionary({ { "id", "9" }, { "image", "old" } });
    ApiProvider::saveChildrenInfo(child, std::nullopt, {});
    EXPECT_FALSE(child->hasKey("image"));
    // Order counts in this comparison: here the record's own id comes before the session pair,
    // while updateUserInfo above has the pair first.
    EXPECT_EQ(lastFields(), (Fields { { "id", "9" }, { "userId", "u" }, { "userToken", "t" } }));
}

TEST_F(ApiRecordsTest, IdentityUploadsWriteTheVerificationTypeIntoTheCallersRecord)
{
    auto form = DataItemFormData::itemWithUserInfo();
    form->setString("x", "organImg");
    form->setString("y", "busImg");
    // Both picture keys go although both pictures are std::nullopt, and the integer 4 is stored
    // and sent as text.
    ApiUser::saveUserIdentityInfo(4, form, std::nullopt, std::nullopt, {});
    EXPECT_FALSE(form->hasKey("organImg"));
    EXPECT_FALSE(form->hasKey("busImg"));
    EXPECT_EQ(form->getString("verifyType"), "4");
    EXPECT_EQ(lastFields(), (Fields { { "userId", "u" }, { "userToken", "t" }, { "verifyType", "4" } }));
}

TEST_F(ApiRecordsTest, CommentAndSquarePostsSendACopy)
{
    auto comment = DataItem::fromDictionary({ { "relatedId", "r" }, { "content", "c" } });
    ApiComment::addComment(comment, {});
    // The request also carries the session pair, so finding just the two original keys here shows
    // that the pair was added to another record.
    EXPECT_TRUE(comment->equals(DataItem::fromDictionary({ { "relatedId", "r" }, { "content", "c" } })));

    auto post = DataItem::fromDictionary({ { "messageContent", "m" } });
    ApiSquare::saveSquare(post, {});
    EXPECT_TRUE(post->equals(DataItem::fromDictionary({ { "messageContent", "m" } })));
    // Compares the pointers: the request must hold a different object, not merely one with
    // different contents.
    EXPECT_NE(sender_->sent().back().form, post);
}

TEST_F(ApiRecordsTest, LeaveRequestsKeepTheAddedKeysInTheCallersRecord)
{
    auto leave = DataItem::fromDictionary({ { "reason", "r" } });
    // The student is the argument st9, not the session's ST, while the class comes from the
    // session. All of it stays in the record, so a record used again would carry these keys along.
    ApiLeave::requestForLeave(leave, "st9", "s9", {});
    EXPECT_EQ(leave->getString("studentId"), "st9");
    EXPECT_EQ(leave->getString("classId"), "C");
    EXPECT_EQ(leave->getString("userToken"), "t");

    auto change = DataItem::fromDictionary({ { "reason", "r" } });
    ApiLeave::modifyLeaveInfo(change, "l1", "2", {});
    EXPECT_EQ(change->getString("motifyType"), "2");
    EXPECT_EQ(change->getString("id"), "l1");
}

TEST_F(ApiRecordsTest, RecordsSentAsGivenGetNoSession)
{
    // A user is signed in, yet no userId or userToken is expected: the caller has to put them into
    // this record.
    ApiProvider::createTeacherInfo(DataItem::fromDictionary({ { "courseId", "k" } }), {});
    EXPECT_EQ(lastFields(), (Fields { { "courseId", "k" } }));
}

TEST_F(ApiRecordsTest, SignedOutSendsTheSessionKeysEmpty)
{
    auto session = UserInfo::sharedUserInfo();
    session->setUserId("");
    session->setUserToken("");
    session->setLogined(false);
    // The new item has no studentId, so that key is expected with an empty value rather than left
    // out. School and class still go out, because they come from the item and not from the
    // signed-in flag.
    session->setUserItem(DataItem::fromDictionary({ { "schoolId", "S" }, { "classId", "C" } }));

    ApiClassGroup::getHomePageUnreadCount({});
    EXPECT_EQ(lastFields(),
        (Fields {
            { "userId", "" }, { "userToken", "" }, { "schoolId", "S" }, { "classId", "C" }, { "studentId", "" } }));
}

TEST_F(ApiRecordsTest, SessionValuesAreReadWhenTheOperationIsCalled)
{
    ApiUser::logout({});
    UserInfo::sharedUserInfo()->setUserToken("t2");
    ApiUser::logout({});
    ASSERT_EQ(sender_->sent().size(), 2u);
    // The first request must keep the token t after the session has moved on to t2. back() finds
    // it because userToken is the last field that logout sends.
    EXPECT_EQ(ScriptedService::fields(sender_->sent()[0]).back(), (ScriptedService::Field { "userToken", "t" }));
    EXPECT_EQ(ScriptedService::fields(sender_->sent()[1]).back(), (ScriptedService::Field { "userToken", "t2" }));
}

} // namespace
