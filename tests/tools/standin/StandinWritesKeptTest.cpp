// What the service answered as saved stays: one account writing far more than
// the service keeps for one author is refused with a clear message once it
// reaches its bound, and every record anyone else wrote (the demo's own among
// them) is still there, as is every record of its own that was accepted.

#include "StandinFixture.h"

#include "standin/DemoSchool.h"

#include <set>
#include <string>
#include <vector>

namespace writes_kept {

using namespace standin_testing;

struct Case {
    const char* name;
    const char* path;
    httplib::Params form;
    // Where the records are kept and which key names their author.
    const char* collection;
    const char* authorKey;
    // Comments kept on a record rather than in a collection of their own.
    const char* onRecord = nullptr;
    // Past the bound of one author either way.
    int writes = 600;
};

class StandinWritesKeptTest : public StandinTest {
protected:
    // The ids of every record of the collection (or of every comment kept on
    // its records), with its author.
    std::vector<std::pair<std::string, std::string>> kept(const Case& c)
    {
        std::vector<std::pair<std::string, std::string>> all;
        for (const auto& record : server().recordsForTesting(c.collection)) {
            if (!c.onRecord) {
                all.emplace_back(record->getString("id"), record->getString(c.authorKey));
                continue;
            }
            auto entries = record->getDataItemArray(c.onRecord);
            for (std::size_t i = 0; entries && i < entries->size(); ++i)
                all.emplace_back(entries->getItem(i)->getString("id"), entries->getItem(i)->getString(c.authorKey));
        }
        return all;
    }
};

const std::vector<Case>& writeCases()
{
    static const std::vector<Case> cases {
        { "comments on a school post", "comment/addComment",
            { { "type", "3" }, { "relatedId", "6001" }, { "content", "好" } }, "comments", "userId", nullptr, 1000 },
        { "school news", "activity/saveActivity",
            { { "type", "1" }, { "title", "通知" }, { "messageContent", "内容" }, { "schoolId", "2001" } }, "posts",
            "authorId" },
        { "class circle posts", "classgroup/saveClassMsg",
            { { "classId", "302" }, { "type", "1" }, { "content", "今天" }, { "urls", "http://127.0.0.1/img/a.png" },
                { "schoolId", "2001" } },
            "classMsgs", "userId" },
        { "comments on a class circle post", "comment/addComment",
            { { "type", "8" }, { "relatedId", "@classMsgs" }, { "content", "好" } }, "classMsgs", "userId",
            "comments" },
        { "square posts", "square/saveSquare", { { "lat", "31.2" }, { "lng", "121.4" }, { "messageContent", "好" } },
            "squarePosts", "userId" },
        { "comments on a square post", "square/saveSquareComment", { { "id", "9813" }, { "content", "好" } },
            "squarePosts", "userId", "comments" },
        { "feedback", "user/addFeedback",
            { { "type", "2" }, { "content", "建议" }, { "videoUrl", "http://127.0.0.1/media/a.mp4" } }, "feedbacks",
            "userId" },
        { "tasks", "classgroup/saveTask", { { "classId", "302" }, { "name", "作业" }, { "content", "读书" } }, "tasks",
            "userId" },
        { "growth records", "growth/sendGrowthRecord",
            { { "type", "1" }, { "messageContent", "进步了" }, { "studentIds", "5006" } }, "growth", "userId" },
        { "messages in a group chat", "sns/sendMsg",
            { { "groupId", "9102" }, { "contentType", "1" }, { "content", "好" }, { "lastId", "99999999" } },
            "chatMessages", "sendUserId" },
        { "messages to chosen users", "sns/sendMsgToUser", { { "ids", "20004" }, { "content", "好" } }, "chatMessages",
            "sendUserId" },
    };
    return cases;
}

// One case a test, so the shards share them out.
class StandinWritesKeptEachTest : public StandinWritesKeptTest, public ::testing::WithParamInterface<std::size_t> { };

TEST_P(StandinWritesKeptEachTest, AThousandWritesByOneAccountLeaveEveryoneElsesRecords)
{
    const Case& c = writeCases()[GetParam()];
    SCOPED_TRACE(c.name);
    auto writer = login(kTeacherChenPhone);
    httplib::Params form = withPair(writer, c.form);
    if (auto related = form.find("relatedId"); related != form.end() && related->second == "@classMsgs") {
        form.erase("relatedId");
        for (const auto& post : server().recordsForTesting("classMsgs"))
            if (post->getString("classId") == "302") {
                form.emplace("relatedId", post->getString("id"));
                break;
            }
    }
    const std::string me = writer->getString("userId");
    std::set<std::pair<std::string, std::string>> others;
    for (const auto& record : kept(c))
        if (record.second != me)
            others.insert(record);
    ASSERT_FALSE(others.empty());

    int saved = 0;
    int refused = 0;
    std::string refusal;
    for (int i = 0; i < c.writes; ++i) {
        auto reply = call(c.path, form);
        if (reply->hasError()) {
            ++refused;
            refusal = reply->message();
        } else {
            ++saved;
        }
    }
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0) << "one author's records are bounded";
    EXPECT_NE(refusal.find("上限"), std::string::npos) << refusal;

    int mine = 0;
    std::set<std::pair<std::string, std::string>> othersAfter;
    for (const auto& record : kept(c)) {
        if (record.second == me)
            ++mine;
        else
            othersAfter.insert(record);
    }
    EXPECT_EQ(othersAfter, others) << "another author's record was dropped";
    EXPECT_GE(mine, saved) << "a write answered as saved was dropped";
    std::printf("%s: %d writes, %d saved, %d refused, %zu records of others kept\n", c.name, c.writes, saved, refused,
        othersAfter.size());
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, StandinWritesKeptEachTest, ::testing::Range(std::size_t(0), writeCases().size()));

// Pictures one user uploads are bounded the same way: past the bound the new
// picture is refused, every picture answered as kept is still served (the
// user's own and anyone else's), and deleting one makes room again.
TEST_F(StandinWritesKeptTest, PicturesPastOneUploadersBoundAreRefusedAndNoneKeptGoes)
{
    auto upload = [&](const DataItemPtr& user, const std::string& bytes) {
        httplib::MultipartFormDataItems parts { { "image", bytes, "photo.png", "image/png" }, { "type", "1", "", "" },
            { "userId", user->getString("userId"), "", "" }, { "userToken", user->getString("userToken"), "", "" } };
        return envelopeOf(client().Post("/1/upload/getImageUrl.do", parts));
    };
    auto served = [&](const std::string& address) {
        auto got = client().Get(address.substr(server().baseUrl().size()).c_str());
        return got ? got->body : std::string();
    };
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    const std::string wangs = "\x89PNG\r\n\x1a\nwang";
    const std::string wangsUrl = upload(wang, wangs)->detailinfo()->getString("imgUrl");

    std::vector<std::pair<std::string, std::string>> chens;
    std::string refusal;
    for (std::size_t i = 0; i < DemoSchool::kMaxUploadsPerKeeper + 2; ++i) {
        const std::string bytes = "\x89PNG\r\n\x1a\nchen " + std::to_string(i);
        auto reply = upload(chen, bytes);
        if (reply->hasError())
            refusal = reply->message();
        else
            chens.emplace_back(reply->detailinfo()->getString("imgUrl"), bytes);
    }
    EXPECT_EQ(chens.size(), DemoSchool::kMaxUploadsPerKeeper);
    EXPECT_EQ(refusal, "您上传的图片已达上限（64张），请删除不需要的图片后再上传");
    EXPECT_EQ(served(wangsUrl), wangs) << "another user's picture stays";
    for (const auto& [address, bytes] : chens)
        EXPECT_EQ(served(address), bytes) << "a picture answered as kept is served";
    EXPECT_FALSE(upload(wang, wangs)->hasError()) << "Chen's bound is Chen's";

    auto removed = call("upload/delImageUrl", withPair(chen, { { "url", chens.front().first } }));
    ASSERT_FALSE(removed->hasError()) << removed->message();
    EXPECT_FALSE(upload(chen, "\x89PNG\r\n\x1a\nagain")->hasError()) << "a deleted picture makes room";
}

// Past the bound of all pictures kept, a new picture is refused whoever sends
// it, and none kept before goes to make room.
TEST(DemoSchoolUploads, PastTheBoundOfAllPicturesTheNewOneIsRefused)
{
    DemoSchool school;
    std::vector<std::pair<std::string, std::string>> kept;
    std::string refusal;
    for (std::size_t keeper = 0; refusal.empty(); ++keeper) {
        ASSERT_LE(keeper, DemoSchool::kMaxUploads / DemoSchool::kMaxUploadsPerKeeper) << "the store has no bound";
        for (std::size_t i = 0; i < DemoSchool::kMaxUploadsPerKeeper && refusal.empty(); ++i) {
            const std::string bytes = std::to_string(keeper) + "/" + std::to_string(i);
            auto upload = school.addUpload(bytes, "keeper " + std::to_string(keeper));
            if (upload.refusal.empty())
                kept.emplace_back(upload.name, bytes);
            else
                refusal = upload.refusal;
        }
    }
    EXPECT_EQ(refusal, "存储空间已满，请稍后再试");
    EXPECT_EQ(kept.size(), DemoSchool::kMaxUploads);
    for (const auto& [name, bytes] : kept) {
        const std::string* stored = school.upload(name);
        ASSERT_TRUE(stored) << "a picture answered as kept stays";
        EXPECT_EQ(*stored, bytes);
    }
}

} // namespace writes_kept
