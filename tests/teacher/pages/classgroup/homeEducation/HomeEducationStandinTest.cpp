// The stand-in's home–school tasks through the client's API classes and
// transport: the class's tasks, publishing with its checks, completion
// figures as parents complete a task, the two parents' lists, pushing again,
// deleting, and the class picker's school and classes.

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/api/ApiDict.h"

#include "standin/StandinServer.h"
#include "support/PageTest.h"

namespace {

using namespace testing_support::demo;

class TaskCatcher : public DataCenterDelegate {
public:
    void onReceived(DataCenter&, const DataResultPtr& result) override { reply = result; }
    DataResultPtr reply;
};

class HomeEducationStandinTest : public testing_support::PageTest {
protected:
    HomeEducationStandinTest()
    {
        useStandin();
        signIn(kTeacherWangPhone);
    }

    template <class Call> DataResultPtr await(Call call)
    {
        DataResultPtr reply;
        call([&](const DataSilentLoaderPtr&, const DataResultPtr& r) { reply = r; });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; }));
        return reply ? reply : DataResult::create();
    }
    template <class Call> DataResultPtr list(Call call)
    {
        auto catcher = std::make_shared<TaskCatcher>();
        auto center = call(catcher);
        EXPECT_TRUE(waitFor([&] { return catcher->reply != nullptr; }));
        return catcher->reply ? catcher->reply : DataResult::create();
    }
    DataResultPtr tasks(const std::string& classId)
    {
        return list([&](auto c) { return ApiClassGroup::getTaskListForManager(classId, 10, 1, c); });
    }
    DataItemPtr info(const std::string& id, int type = 1)
    {
        auto reply = await([&](ApiCallback cb) { ApiClassGroup::getTaskInfo(id, type, std::move(cb)); });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo() ? reply->detailinfo() : DataItem::create();
    }
    DataResultPtr save(const std::string& name, const std::string& content, const std::string& range = "",
        const std::string& due = "", const std::string& courseware = "", const std::string& classId = "301")
    {
        return await([&](ApiCallback cb) {
            ApiClassGroup::saveTask(classId, name, content, range, due, courseware, std::move(cb));
        });
    }
};

TEST_F(HomeEducationStandinTest, AClassSeesItsOwnTasksNewestFirst)
{
    auto mine = tasks("301");
    ASSERT_FALSE(mine->hasError()) << mine->message();
    ASSERT_GE(mine->getItemsCount(), 5u);
    EXPECT_EQ(mine->getItem(0)->getString("name"), "亲子阅读打卡");
    for (std::size_t i = 0; i < mine->getItemsCount(); ++i) {
        EXPECT_EQ(mine->getItem(i)->getString("classId"), "301");
        EXPECT_FALSE(mine->getItem(i)->hasKey("doneBy")) << "the completions stay on the service";
    }
    EXPECT_TRUE(tasks("999")->hasError());
    EXPECT_TRUE(tasks("")->hasError());
}

TEST_F(HomeEducationStandinTest, PublishingChecksItsFieldsAndTheRange)
{
    struct Case {
        const char* what;
        std::string name, content, range, due, courseware, classId;
        bool ok;
    };
    const Case cases[] = {
        { "blank name", "  ", "内容", "", "", "", "301", false },
        { "blank text", "名称", " \n", "", "", "", "301", false },
        { "bad due time", "名称", "内容", "", "12月20日", "", "301", false },
        { "unknown courseware", "名称", "内容", "", "", "no-such", "301", false },
        { "a parent as owner", "名称", "内容", "20001", "", "", "301", false },
        { "another school's class", "名称", "内容", "", "", "", "999", false },
        { "the whole class", "名称", "内容", "", "2026-12-20 20:00", "", "301", true },
        { "one teacher", "名称", "内容", "10011", "", "", "301", true },
    };
    for (const auto& c : cases) {
        auto reply = save(c.name, c.content, c.range, c.due, c.courseware, c.classId);
        EXPECT_EQ(!reply->hasError(), c.ok) << c.what << ": " << reply->message();
    }
    auto rows = tasks("301");
    EXPECT_EQ(rows->getItem(0)->getInt("type"), 2) << "a teacher's task is an ordinary task";
    EXPECT_EQ(rows->getItem(0)->getInt("status"), 1);
    EXPECT_EQ(rows->getItem(0)->getString("nickName"), "孙丽娜");
    EXPECT_EQ(rows->getItem(1)->getInt("type"), 1);
    EXPECT_EQ(rows->getItem(1)->getString("nickName"), "一年级(1)班全体家长");

    auto ranges = await([](ApiCallback cb) { ApiClassGroup::getTaskSender(std::string("301"), std::move(cb)); });
    ASSERT_GE(ranges->getItemsCount(), 2u);
    EXPECT_EQ(ranges->getItem(0)->getString("userId"), "0");
}

TEST_F(HomeEducationStandinTest, CompletionsMoveTheFiguresAndTheTwoLists)
{
    auto saved = save("冬天的树", "找三种冬天的树");
    ASSERT_FALSE(saved->hasError()) << saved->message();
    const std::string id = saved->detailinfo()->getString("id");
    auto fresh = info(id);
    EXPECT_EQ(fresh->getString("doneCount"), "0");
    EXPECT_EQ(fresh->getString("undoneCount"), "6");
    EXPECT_EQ(fresh->getString("doneRate"), "0");

    ASSERT_TRUE(standin().markTaskDoneForTesting(id, "20001", "找到了松树和银杏"));
    ASSERT_TRUE(standin().markTaskDoneForTesting(id, "20003", "拍了三张照片"));
    EXPECT_TRUE(standin().markTaskDoneForTesting(id, "20003", "又交了一次")) << "a second completion keeps the first";
    EXPECT_FALSE(standin().markTaskDoneForTesting(id, "20004", "另一个班的家长"));
    EXPECT_FALSE(standin().markTaskDoneForTesting("7004", "20001", "普通任务"))
        << "ordinary tasks are not completed by parents";

    auto after = info(id);
    EXPECT_EQ(after->getString("doneCount"), "2");
    EXPECT_EQ(after->getString("undoneCount"), "4");
    EXPECT_EQ(after->getString("doneRate"), "33");
    auto done = list([&](auto c) { return ApiClassGroup::getTaskListDone(id, c); });
    ASSERT_EQ(done->getItemsCount(), 2u);
    EXPECT_EQ(done->getItem(0)->getString("nickName"), "李小雨妈妈");
    EXPECT_EQ(done->getItem(1)->getString("content"), "拍了三张照片");
    auto undone = list([&](auto c) { return ApiClassGroup::getTaskListUndone(id, c); });
    ASSERT_EQ(undone->getItemsCount(), 4u);
    EXPECT_FALSE(undone->getItem(0)->getString("nickName").empty());

    auto pushed = await([&](ApiCallback cb) { ApiClassGroup::repushTask(id, std::move(cb)); });
    EXPECT_FALSE(pushed->hasError()) << pushed->message();
    auto deleted = await([&](ApiCallback cb) { ApiClassGroup::deleteTask(id, std::move(cb)); });
    EXPECT_FALSE(deleted->hasError()) << deleted->message();
    auto gone = await([&](ApiCallback cb) { ApiClassGroup::getTaskInfo(id, 1, std::move(cb)); });
    EXPECT_TRUE(gone->hasError());
}

TEST_F(HomeEducationStandinTest, TheClassPickerGetsTheSchoolWithItsClasses)
{
    auto reply = await([](ApiCallback cb) { ApiDict::getClassList(std::string("2001"), std::move(cb)); });
    ASSERT_FALSE(reply->hasError()) << reply->message();
    ASSERT_EQ(reply->getItemsCount(), 1u);
    auto school = reply->getItem(0);
    EXPECT_FALSE(school->getString("value").empty());
    auto classes = school->getDataItemArray("list");
    ASSERT_TRUE(classes);
    ASSERT_GE(classes->size(), 3u);
    EXPECT_EQ(classes->getItem(0)->getString("id"), "301") << "the caller's own class first";
    EXPECT_EQ(classes->getItem(0)->getString("value"), "一年级(1)班");
}

} // namespace
