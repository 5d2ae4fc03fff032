// What the service answered as saved stays: one account writing far more than
// the service keeps for one author is refused with a clear message once it
// reaches its bound, and every record anyone else wrote (the demo's own among
// them) is still there, as is every record of its own that was accepted.

#include "StandinFixture.h"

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

TEST_F(StandinWritesKeptTest, AThousandWritesByOneAccountLeaveEveryoneElsesRecords)
{
    const std::vector<Case> cases {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startServer(StandinOptions());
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
        std::printf("%s: %d writes, %d saved, %d refused, %zu records of others kept\n", c.name, c.writes, saved,
            refused, othersAfter.size());
    }
}

} // namespace writes_kept
