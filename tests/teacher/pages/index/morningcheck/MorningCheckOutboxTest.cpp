// The outbox of morning checks: kept before sending, kept until the service
// took them, kept across a restart, and kept in memory with a clear message
// when the file is locked or damaged.

#include "teacher/pages/index/morningcheck/MorningCheckOutbox.h"
#include "teacher/pages/index/morningcheck/MorningCheckStatus.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/FileUtil.h"
#include "shared/api/Apimornexamina.h"
#include "shared/util/UserInfo.h"

#include "support/PageTest.h"

#include <filesystem>
#include <sqlite3.h>

// Named: other tests of this folder have a `field` and a kUpdate of their own.
namespace morning_check_outbox_test {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kUpdate = "mornexamina/updateMornByHealth";

class MorningCheckOutboxTest : public testing_support::PageTest {
protected:
    MorningCheckOutboxTest()
    {
        signIn(testing_support::demo::kNursePhone);
        path = root() + "/outbox/MorningCheck.db";
        os::file::makeDirectories(root() + "/outbox", 0700);
    }

    std::shared_ptr<MorningCheckOutbox> openOutbox(int busyMs = 200)
    {
        return std::make_shared<MorningCheckOutbox>(path, busyMs);
    }

    static MorningCheck check(const std::string& studentId, int status, std::optional<std::string> remark = {})
    {
        MorningCheck c;
        c.userId = UserInfo::userId();
        c.schoolId = "3001";
        c.classId = "3101";
        c.studentId = studentId;
        c.dateStr = MorningCheckStatus::today(); // the day the outbox sends again
        c.status = status;
        c.remark = std::move(remark);
        c.studentName = "林小雨";
        return c;
    }

    int tallyTotal() { return Apimornexamina::getStatistic(MorningCheckStatus::today())->getInt("Total"); }

    std::string path;
};

TEST_F(MorningCheckOutboxTest, KeepsACheckUntilTheServiceTookItAndCountsItOnce)
{
    auto outbox = openOutbox();
    service().reply(kUpdate, R"({"result":false,"hasError":true,"message":"网络繁忙"})");
    const auto key = outbox->add(check("41", MorningCheckStatus::Observe, "心情不好"));
    ASSERT_EQ(outbox->pending().size(), 1u);

    DataResultPtr reply;
    outbox->send(key, [&](const DataResultPtr& r) { reply = r; });
    EXPECT_TRUE(outbox->isSending(key));
    ASSERT_TRUE(waitFor([&] { return reply != nullptr; }));
    EXPECT_TRUE(reply->hasError());
    ASSERT_EQ(outbox->pending().size(), 1u);
    EXPECT_EQ(outbox->pending()[0].lastError, "网络繁忙");
    EXPECT_EQ(tallyTotal(), 1); // counted as it left

    service().unscript(kUpdate);
    service().reply(kUpdate, R"({"result":true})");
    reply = nullptr;
    outbox->send(key, [&](const DataResultPtr& r) { reply = r; });
    ASSERT_TRUE(waitFor([&] { return reply != nullptr; }));
    EXPECT_TRUE(outbox->pending().empty());
    EXPECT_EQ(tallyTotal(), 1);
    EXPECT_EQ(Apimornexamina::getStatistic(MorningCheckStatus::today())->getInt("Remind"), 1);

    auto sent = service().sent(kUpdate);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent) {
        EXPECT_EQ(field(request, "status"), "3");
        EXPECT_EQ(field(request, "remark"), "心情不好");
        EXPECT_EQ(field(request, "studentId"), "41");
        EXPECT_EQ(field(request, "classId"), "3101");
        EXPECT_EQ(field(request, "schoolId"), "3001");
    }
    // Gone from the file as well.
    EXPECT_TRUE(openOutbox()->pending().empty());
}

TEST_F(MorningCheckOutboxTest, SurvivesARestartAndIsSentAgain)
{
    {
        auto outbox = openOutbox();
        outbox->add(check("41", MorningCheckStatus::Healthy));
        outbox->add(check("42", MorningCheckStatus::SendBack, "感冒症状严重"));
        // The app ends before any reply.
    }
    auto outbox = openOutbox();
    auto kept = outbox->pending();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].studentId, "41");
    EXPECT_FALSE(kept[0].remark);
    EXPECT_EQ(kept[1].remark, std::optional<std::string>("感冒症状严重"));
    EXPECT_EQ(kept[1].studentName, "林小雨");

    service().reply(kUpdate, R"({"result":true})");
    std::optional<std::pair<int, int>> result;
    outbox->sendAll([&](int sent, int failed) { result = { sent, failed }; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::make_pair(2, 0));
    EXPECT_TRUE(outbox->pending().empty());
    EXPECT_EQ(field(service().sent(kUpdate)[0], "remark"), "<none>");
    EXPECT_EQ(field(service().sent(kUpdate)[1], "status"), "4");
}

TEST_F(MorningCheckOutboxTest, ANewerChoiceReplacesTheUnsentOneAndALateReplyKeepsIt)
{
    auto outbox = openOutbox();
    const auto first = outbox->add(check("41", MorningCheckStatus::Healthy));
    outbox->send(first, {});
    const auto second = outbox->add(check("41", MorningCheckStatus::SendBack, "疑似传染病源"));
    EXPECT_EQ(first, second);
    ASSERT_EQ(outbox->pending().size(), 1u);
    // The older request's success arrives after the new choice.
    ASSERT_TRUE(service().answerLatest(kUpdate, DataResult::fromJSONString(R"({"result":true})")));
    settle();
    ASSERT_EQ(outbox->pending().size(), 1u);
    EXPECT_EQ(outbox->pending()[0].status, MorningCheckStatus::SendBack);
    EXPECT_EQ(openOutbox()->pending().at(0).status, MorningCheckStatus::SendBack);
    // Another child or another day is an entry of its own.
    outbox->add(check("42", MorningCheckStatus::Healthy));
    auto nextDay = check("41", MorningCheckStatus::Healthy);
    nextDay.dateStr = "2026-12-15";
    outbox->add(nextDay);
    EXPECT_EQ(outbox->pending().size(), 3u);
}

TEST_F(MorningCheckOutboxTest, SendsOnlyTheSignedInWorkersChecks)
{
    auto outbox = openOutbox();
    auto other = check("41", MorningCheckStatus::Healthy);
    other.userId = "someone-else";
    outbox->add(other);
    outbox->add(check("42", MorningCheckStatus::Healthy));
    service().reply(kUpdate, R"({"result":true})");
    bool done = false;
    outbox->sendAll([&](int sent, int failed) {
        EXPECT_EQ(sent, 1);
        EXPECT_EQ(failed, 0);
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(outbox->pending().size(), 1u);
    EXPECT_EQ(outbox->pending()[0].userId, "someone-else");
}

TEST_F(MorningCheckOutboxTest, AKeptCheckOfAnotherDayIsNotSentAgain)
{
    auto outbox = openOutbox();
    auto yesterday = check("41", MorningCheckStatus::SendBack, "感冒症状严重");
    yesterday.dateStr = "2000-01-01";
    outbox->add(yesterday);
    outbox->add(check("42", MorningCheckStatus::Healthy));
    service().reply(kUpdate, R"({"result":true})");
    std::optional<std::pair<int, int>> result;
    outbox->sendAll([&](int sent, int failed) { result = { sent, failed }; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::make_pair(1, 0));
    ASSERT_EQ(service().sent(kUpdate).size(), 1u);
    EXPECT_EQ(field(service().sent(kUpdate)[0], "studentId"), "42");
    // Today's tally is not replaced by the other day's.
    EXPECT_EQ(tallyTotal(), 1);
}

TEST_F(MorningCheckOutboxTest, ALockedFileKeepsTheCheckInMemoryWithAClearMessage)
{
    auto outbox = openOutbox(50);
    outbox->add(check("40", MorningCheckStatus::Healthy));
    // Another process holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::string error;
    const auto key = outbox->add(check("41", MorningCheckStatus::Observe, "清洁卫生"), &error);
    EXPECT_EQ(error, "本机晨检记录文件被占用，记录暂存内存");
    EXPECT_EQ(outbox->storeProblem(), error);
    ASSERT_EQ(outbox->pending().size(), 2u);
    ASSERT_TRUE(outbox->entry(key));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The next change writes what the file missed.
    outbox->add(check("42", MorningCheckStatus::Healthy), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(outbox->storeProblem(), "");
    EXPECT_EQ(openOutbox()->pending().size(), 3u);
}

TEST_F(MorningCheckOutboxTest, ADamagedFileIsSetAsideAndNewChecksAreKept)
{
    {
        auto outbox = openOutbox();
        outbox->add(check("41", MorningCheckStatus::Healthy));
    }
    ASSERT_TRUE(os::file::writeAtomically(path, std::string(8192, 'x')));
    auto outbox = openOutbox();
    EXPECT_TRUE(outbox->storeProblem().starts_with("本机晨检记录文件已损坏，已另存为 " + path + ".damaged-"))
        << outbox->storeProblem();
    bool keptAside = false;
    for (const auto& file : std::filesystem::directory_iterator(root() + "/outbox"))
        keptAside |= file.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(keptAside);

    std::string error;
    outbox->add(check("42", MorningCheckStatus::Healthy), &error);
    EXPECT_EQ(openOutbox()->pending().size(), 1u);
}

TEST(MorningCheckStatusTest, LabelsReasonsAndStatusTexts)
{
    const std::pair<int, const char*> labels[] = { { 0, "未到" }, { 1, "健康" }, { 2, "给药" }, { 3, "观察" },
        { 4, "劝回" }, { 5, "请假" }, { 6, "劝回" }, { 7, "其他" }, { -1, "其他" } };
    for (const auto& [code, text] : labels)
        EXPECT_EQ(MorningCheckStatus::label(code), text) << code;
    EXPECT_EQ(
        MorningCheckStatus::remarks(3), (std::vector<std::string> { "心情不好", "清洁卫生", "大病初愈", "其他原因" }));
    EXPECT_EQ(MorningCheckStatus::remarks(4),
        (std::vector<std::string> { "感冒症状严重", "手足口疫严重", "疑似传染病源", "其他原因" }));
    EXPECT_TRUE(MorningCheckStatus::remarks(1).empty());
    for (const auto& [json, status] : std::vector<std::pair<const char*, int>> {
             { R"({"status":3})", 3 }, { R"({"status":"4"})", 4 }, { R"({})", 0 }, { R"({"status":"x"})", 0 } })
        EXPECT_EQ(MorningCheckStatus::statusOf(*DataItem::fromJSONString(json)), status) << json;
}

} // namespace morning_check_outbox_test
