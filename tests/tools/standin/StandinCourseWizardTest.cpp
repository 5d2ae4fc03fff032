// The stand-in's side of the course wizard: a new course as a draft of the
// provider's institution, the two form steps saving only their own keys,
// publishing, the course's pictures, and the two dictionaries.

#include "StandinFixture.h"

#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Signs in as one provider and drives the course calls over HTTP: opening a course, saving its two
// form steps, publishing it and changing its pictures. SetUp starts a server for each test and
// keeps the login record, whose session pair goes into almost all the requests. Form steps are
// URL-encoded posts made with call, pictures are multipart posts made with picture, and both
// replies pass through envelopeOf. Writes are confirmed by reading the course again with
// courseInfo, so the checks see what was kept and not just what the reply claimed.
class StandinCourseWizardTest : public StandinTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the server and the client that login posts through.
        StandinTest::SetUp();
        provider = login(kProviderPhone);
    }

    DataResultPtr courseInfo(const std::string& id = "")
    {
        // An empty id is left out altogether instead of being sent as an empty key. A request
        // without the key is what opens a new draft.
        httplib::Params form;
        if (!id.empty())
            form.emplace("id", id);
        return call("recruit/getCourseInfo", withPair(provider, form));
    }

    DataResultPtr picture(
        const std::string& path, const std::string& courseId, httplib::MultipartFormDataItems extra = {})
    {
        // Each part is name, content, file name and content type; an empty file name makes a plain
        // field. The session pair has to be written out as parts here, because withPair builds a
        // URL-encoded form.
        httplib::MultipartFormDataItems parts {
            { "image", "\x89PNG\r\n\x1a\ncourse picture", "photo.png", "image/png" },
            { "type", "2", "", "" },
            { "relatedId", courseId, "", "" },
            { "userId", provider->getString("userId"), "", "" },
            { "userToken", provider->getString("userToken"), "", "" },
        };
        // Extra parts follow the fixed ones. This is how a replacement names the picture it takes
        // the place of, with an "id" part.
        parts.insert(parts.end(), extra.begin(), extra.end());
        return envelopeOf(client().Post(("/1/" + path + ".do").c_str(), parts));
    }

    static std::vector<std::string> pictureIds(const DataItemPtr& course)
    {
        // The ids keep the order of the reply, since the picture tests compare positions too. A
        // course without a "pic" array gives an empty list, the same as one whose array is empty.
        std::vector<std::string> ids;
        auto pictures = course->getDataItemArray("pic");
        for (std::size_t i = 0; pictures && i < pictures->size(); ++i)
            ids.push_back(pictures->getItem(i)->getString("id"));
        return ids;
    }

    // The first step's keys, marked by fromType 1. The title has a space at each end on purpose:
    // it must come back trimmed.
    const httplib::Params kBasics { { "branchName", "张江店" }, { "businessId", "4103" }, { "businessName", "张江" },
        { "categoryId", "1204" }, { "categoryName", "舞蹈" }, { "title", " 少儿芭蕾 " }, { "courseDesc", "芭蕾基础。" },
        { "fromType", "1" } };
    // The second step's keys, marked by fromType 2. Apart from fromType it shares no key with
    // kBasics, so a value lost from the first step shows that the second save touched it.
    const httplib::Params kPlace { { "price", "980" }, { "classHour", "20" }, { "tryAudition", "1" },
        { "phone", "021-50801234" }, { "type", "2" }, { "addressId", "" }, { "address", "浦东新区张江路100号" },
        { "remark", "请穿舞蹈鞋。" }, { "lat", "31.217464" }, { "lng", "121.618784" }, { "fromType", "2" } };

    // The login record of the provider; its "userId" and "userToken" are read for each signed
    // request.
    DataItemPtr provider;
};

TEST_F(StandinCourseWizardTest, ANewCourseIsADraftThatIsPublishedOnceComplete)
{
    auto created = courseInfo();
    ASSERT_FALSE(created->hasError()) << created->message();
    const std::string id = created->detailinfo()->getString("id");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(created->detailinfo()->getString("status"), "1");
    EXPECT_TRUE(pictureIds(created->detailinfo()).empty());
    // This leaves a second draft behind, which does no harm because the later steps all name the
    // first by its id.
    EXPECT_NE(courseInfo()->detailinfo()->getString("id"), id) << "each open without an id starts another";

    // The draft is still bare here, so publishing is refused with a message that asks for the
    // course to be completed.
    EXPECT_EQ(call("recruit/deliverCourse", withPair(provider, { { "id", id } }))->message(), "请先完善课程信息");

    // withPair takes the form by value, so adding the id changes only this copy and kBasics stays
    // as it is.
    auto form = withPair(provider, kBasics);
    form.emplace("id", id);
    auto savedBasics = call("recruit/saveOrUpdateCourse", form);
    ASSERT_FALSE(savedBasics->hasError()) << savedBasics->message();
    // The form is built anew and not added to. Params is a multimap, so reusing the old one would
    // send fromType twice, along with the first step's keys.
    form = withPair(provider, kPlace);
    form.emplace("id", id);
    ASSERT_FALSE(call("recruit/saveOrUpdateCourse", form)->hasError());
    ASSERT_FALSE(picture("upload/addImage", id)->hasError());

    // Read after both saves: title and category come from the first step, address and price from
    // the second, so neither save wiped out the other.
    auto course = courseInfo(id)->detailinfo();
    EXPECT_EQ(course->getString("title"), "少儿芭蕾");
    EXPECT_EQ(course->getString("categoryName"), "舞蹈");
    EXPECT_EQ(course->getString("address"), "浦东新区张江路100号");
    EXPECT_EQ(course->getString("price"), "980");
    EXPECT_EQ(pictureIds(course).size(), 1u);

    auto published = call("recruit/deliverCourse", withPair(provider, { { "id", id } }));
    ASSERT_FALSE(published->hasError()) << published->message();
    EXPECT_EQ(published->message(), "发布成功");
    EXPECT_EQ(courseInfo(id)->detailinfo()->getString("statusStr"), "投放中");
}

TEST_F(StandinCourseWizardTest, EachStepSavesOnlyItsOwnKeysAndRefusesBadValues)
{
    // The price is sent empty and must be cleared, while title and address are not sent and must
    // stay. The difference between an empty key and an absent one is the point of this save.
    auto form = withPair(
        provider, { { "id", "6501" }, { "fromType", "2" }, { "phone", "021-1" }, { "type", "1" }, { "price", "" } });
    ASSERT_FALSE(call("recruit/saveOrUpdateCourse", form)->hasError());
    auto course = courseInfo("6501")->detailinfo();
    EXPECT_EQ(course->getString("type"), "1");
    EXPECT_EQ(course->getString("price"), "");
    EXPECT_EQ(course->getString("title"), "少儿创意美术（周末班）") << "a key not sent keeps its value";
    EXPECT_EQ(course->getString("address"), "上海市浦东新区青桐路88号2楼");
    EXPECT_EQ(pictureIds(course).size(), 3u);

    struct Case {
        httplib::Params form;
        std::string message;
    };
    // Each row is meant to fail for one reason only, so its other keys are valid where they
    // matter: the row with the bad price has a good type and a phone. The long title has 26
    // letters, one more than the 25 allowed.
    const std::vector<Case> cases = {
        { { { "fromType", "1" }, { "title", "x" } }, "缺少参数：id" },
        { { { "id", "6501" } }, "缺少参数：fromType" },
        { { { "id", "6501" }, { "fromType", "3" } }, "参数格式错误：fromType" },
        { { { "id", "6511" }, { "fromType", "1" }, { "title", "别人的课" } }, "课程不存在" },
        { { { "id", "6501" }, { "fromType", "1" }, { "title", "  " } }, "请输入课程标题" },
        { { { "id", "6501" }, { "fromType", "1" }, { "title", std::string(26, 'a') } }, "课程标题不能超过25个字" },
        { { { "id", "6501" }, { "fromType", "2" }, { "type", "3" }, { "phone", "1" } }, "请选择上课方式" },
        { { { "id", "6501" }, { "fromType", "2" }, { "type", "1" }, { "phone", "1" }, { "price", "九百" } },
            "参数格式错误：price" },
        { { { "id", "6501" }, { "fromType", "2" }, { "type", "1" }, { "phone", "" } }, "请输入预约电话" },
    };
    for (const auto& c : cases) {
        auto reply = call("recruit/saveOrUpdateCourse", withPair(provider, c.form));
        EXPECT_TRUE(reply->hasError()) << c.message;
        EXPECT_EQ(reply->message(), c.message);
    }
    // Some refused rows carried a title for 6501, one blank and one too long. The old title shows
    // that a refused save leaves nothing behind.
    EXPECT_EQ(courseInfo("6501")->detailinfo()->getString("title"), "少儿创意美术（周末班）");
    EXPECT_EQ(courseInfo("6511")->message(), "课程不存在");
    // The headmaster has a valid session, so this refusal is about the kind of account and not
    // about signing in.
    EXPECT_EQ(call("recruit/getCourseInfo", withPair(login(kHeadmasterPhone)))->message(), "只有机构账号可以管理课程");
    // Sent without the session pair, so the answer must be the call to sign in again.
    EXPECT_TRUE(isRelogin(call("recruit/saveOrUpdateCourse", { { "id", "6501" }, { "fromType", "1" } })));
}

TEST_F(StandinCourseWizardTest, CoursePicturesAreAddedReplacedAndDeletedInPlace)
{
    auto added = picture("upload/addImage", "6501");
    ASSERT_FALSE(added->hasError()) << added->message();
    const std::string newId = added->detailinfo()->getString("id");
    EXPECT_FALSE(added->detailinfo()->getString("imgUrl").empty());
    // The course starts with three pictures, and the new one goes to the end.
    EXPECT_EQ(
        pictureIds(courseInfo("6501")->detailinfo()), (std::vector<std::string> { "65011", "65012", "65013", newId }));

    auto replaced = picture("upload/replaceImage", "6501", { { "id", "65012", "", "" } });
    ASSERT_FALSE(replaced->hasError()) << replaced->message();
    const std::string replacementId = replaced->detailinfo()->getString("id");
    // A replacement gets a new id but takes the old picture's position, here the second.
    EXPECT_EQ(pictureIds(courseInfo("6501")->detailinfo()),
        (std::vector<std::string> { "65011", replacementId, "65013", newId }));

    auto removed
        = call("upload/delImage", withPair(provider, { { "id", "65011" }, { "type", "2" }, { "relatedId", "6501" } }));
    ASSERT_FALSE(removed->hasError()) << removed->message();
    EXPECT_EQ(
        pictureIds(courseInfo("6501")->detailinfo()), (std::vector<std::string> { replacementId, "65013", newId }));

    // The same deletion again: the picture is gone, so it is refused and not passed over in
    // silence.
    EXPECT_EQ(
        call("upload/delImage", withPair(provider, { { "id", "65011" }, { "type", "2" }, { "relatedId", "6501" } }))
            ->message(),
        "图片不存在");
    EXPECT_EQ(picture("upload/addImage", "6511")->message(), "课程不存在");
    EXPECT_EQ(picture("upload/replaceImage", "6501", { { "id", "nope", "", "" } })->message(), "图片不存在");
    // One added, one replaced and one deleted leave three pictures, and six more make nine. The
    // replies in the loop are not checked, but if one upload failed, the next one after the loop
    // would be accepted and the last check would fail.
    for (int i = 0; i < 6; ++i)
        picture("upload/addImage", "6501");
    EXPECT_EQ(picture("upload/addImage", "6501")->message(), "最多上传9张图片");
}

TEST_F(StandinCourseWizardTest, DictionariesAnswerWithoutASession)
{
    // The form holds no session pair, and the call must still succeed.
    auto categories = call("dict/getCategoryList", { { "id", "0" } });
    ASSERT_FALSE(categories->hasError()) << categories->message();
    ASSERT_GT(categories->getItemsCount(), 1u);
    EXPECT_EQ(categories->getItem(0)->getString("value"), "艺术");
    // The entries are grouped: each top item has its own "list" of entries below it. The array is
    // checked before it is used, since a missing one would otherwise end the test in a crash.
    auto arts = categories->getItem(0)->getDataItemArray("list");
    ASSERT_TRUE(arts);
    EXPECT_EQ(arts->getItem(0)->getString("id"), "1201");
    EXPECT_EQ(arts->getItem(0)->getString("value"), "美术");

    auto businesses = call("dict/getBusinessList", { { "id", "0" } });
    ASSERT_FALSE(businesses->hasError());
    EXPECT_EQ(businesses->getItem(0)->getDataItemArray("list")->getItem(1)->getString("value"), "世纪公园");
    // Even without a session the id is required, and the refusal names the missing key.
    EXPECT_EQ(call("dict/getBusinessList")->message(), "缺少参数：id");
}

} // namespace
