// The stand-in's class side of the morning check, through the client's own
// API classes and transport: the class lists by status, the late and early
// marks, the board and its corrections, the meals, the school's statistics
// and the simple arrival register.

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "shared/api/Apimorncheck.h"
#include "shared/api/Apimornexamina.h"
#include "shared/util/UserInfo.h"

#include "support/PageTest.h"

#include <map>

namespace {

// Keeps the reply of a list loader.
class Catcher : public DataCenterDelegate {
public:
    void onReceived(DataCenter&, const DataResultPtr& result) override { reply = result; }
    DataResultPtr reply;
};

class ClassMorningStandinTest : public testing_support::PageTest {
protected:
    ClassMorningStandinTest()
    {
        useStandin();
        signIn(testing_support::demo::kTeacherWangPhone);
    }

    template <class Call> DataResultPtr await(Call call)
    {
        DataResultPtr reply;
        call([&](const DataSilentLoaderPtr&, const DataResultPtr& r) { reply = r; });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; }));
        return reply ? reply : DataResult::create();
    }
    DataResultPtr listOf(int status)
    {
        auto catcher = std::make_shared<Catcher>();
        auto center = Apimornexamina::getMornExaminaList(std::string("301"), std::string("2001"), status, catcher);
        EXPECT_TRUE(waitFor([&] { return catcher->reply != nullptr; }));
        return catcher->reply ? catcher->reply : DataResult::create();
    }
    DataResultPtr board(const std::string& classId = "301")
    {
        return await([&](ApiCallback cb) { Apimorncheck::getMornExaminaInfo(classId, std::move(cb)); });
    }
    DataResultPtr correct(const std::string& operTypes)
    {
        return await(
            [&](ApiCallback cb) { Apimorncheck::updateMornByAdviser(std::string("301"), operTypes, std::move(cb)); });
    }
    static std::map<std::string, std::string> counts(const DataResultPtr& reply)
    {
        std::map<std::string, std::string> out;
        auto list = reply->detailinfo()->getDataItemArray("list");
        for (std::size_t i = 0; list && i < list->size(); ++i)
            out[list->getItem(i)->getString("status")] = list->getItem(i)->getString("content");
        return out;
    }
};

TEST_F(ClassMorningStandinTest, TheBoardsCorrectionsShowInTheListsAndCounts)
{
    auto first = board();
    ASSERT_FALSE(first->hasError()) << first->message();
    EXPECT_EQ(first->getItemsCount(), 5u);
    EXPECT_FALSE(first->detailinfo()->getString("dataStr").empty());
    EXPECT_EQ(counts(first)["未到"], "5人");
    EXPECT_EQ(listOf(0)->getItemsCount(), 5u);

    auto saved = correct(R"({"health":[5001,5002],"watch":[5003],"leave":[5004]})");
    ASSERT_FALSE(saved->hasError()) << saved->message();
    auto after = board();
    EXPECT_EQ(counts(after)["健康"], "2人");
    EXPECT_EQ(counts(after)["观察"], "1人");
    EXPECT_EQ(counts(after)["请假"], "1人");
    EXPECT_EQ(counts(after)["未到"], "1人");
    EXPECT_EQ(listOf(1)->getItemsCount(), 2u);
    auto leave = listOf(5);
    ASSERT_EQ(leave->getItemsCount(), 1u);
    EXPECT_EQ(leave->getItem(0)->getString("leaveContent"), "班主任登记请假");
    EXPECT_EQ(leave->getItem(0)->getString("lateTag"), "0");

    for (const char* bad : { "{}", R"({"health":["5001"]})", R"({"health":[5006]})", R"({"sick":[5001]})",
             R"({"health":5001})", "not json" })
        EXPECT_TRUE(correct(bad)->hasError()) << bad;
    EXPECT_EQ(listOf(1)->getItemsCount(), 2u); // nothing of a refused correction is kept
    EXPECT_TRUE(board("999")->hasError());
}

TEST_F(ClassMorningStandinTest, MarksAndMealsAreKeptForTheDay)
{
    auto tag = [&](const char* ids, const char* tagText, const char* type) {
        return await([&](ApiCallback cb) {
            Apimornexamina::updateMornInfoTag(
                std::nullopt, std::nullopt, std::string(ids), std::string(tagText), std::string(type), std::move(cb));
        });
    };
    EXPECT_FALSE(tag("5001", "1", "1")->hasError());
    EXPECT_FALSE(tag("5001", "2", "1")->hasError());
    EXPECT_FALSE(tag("5001", "2", "0")->hasError());
    EXPECT_EQ(tag("5001", "3", "1")->message(), "参数格式错误：tag");
    EXPECT_EQ(tag("5001", "1", "x")->message(), "参数格式错误：type");
    EXPECT_TRUE(tag("9999", "1", "1")->hasError());
    auto child = board()->getItem(0);
    EXPECT_EQ(child->getString("lateTag"), "1");
    EXPECT_EQ(child->getString("leaveEarlyTag"), "0");

    auto food = [&](const char* notEaten, const char* eaten, int tagNumber) {
        return await([&](ApiCallback cb) {
            Apimorncheck::updateFoodTag(
                std::string("301"), std::string(notEaten), std::string(eaten), tagNumber, 0, std::move(cb));
        });
    };
    EXPECT_FALSE(food("", "5001,5002", 3)->hasError());
    EXPECT_FALSE(food("5002", "", 3)->hasError());
    EXPECT_FALSE(food("", "5003", 5)->hasError());
    EXPECT_TRUE(food("", "", 3)->hasError());
    EXPECT_EQ(food("", "5001", 6)->message(), "参数格式错误：tag");
    EXPECT_TRUE(food("", "5006", 3)->hasError()); // a child of another class
    auto children = board();
    EXPECT_TRUE(children->getItem(0)->getBool("breakfastTag"));
    EXPECT_FALSE(children->getItem(1)->getBool("breakfastTag"));
    EXPECT_TRUE(children->getItem(2)->getBool("dinnerTag"));
    EXPECT_FALSE(children->getItem(2)->getBool("lunchTag"));
}

TEST_F(ClassMorningStandinTest, TheStatisticsCountEachGrade)
{
    ASSERT_FALSE(correct(R"({"health":[5001,5002],"dose":[5003],"back":[5004]})")->hasError());
    signIn(testing_support::demo::kHeadmasterPhone);
    auto stats = await([&](ApiCallback cb) { Apimorncheck::getMornExaminaData(std::move(cb)); });
    ASSERT_FALSE(stats->hasError()) << stats->message();
    ASSERT_GE(stats->getItemsCount(), 2u);
    auto first = stats->getItem(0);
    EXPECT_EQ(first->getString("grade"), "一年级");
    auto charts = first->getDataItemArray("mlist");
    ASSERT_EQ(charts->size(), 3u);
    EXPECT_EQ(charts->getItem(0)->getString("name"), "晨检统计");
    auto entries = charts->getItem(0)->getDataItemArray("list");
    ASSERT_EQ(entries->size(), 8u);
    // Nine children in the grade: five not arrived, two healthy, one dose, one sent back.
    const char* expected[][2] = { { "未到", "56%" }, { "健康", "22%" }, { "给药", "11%" }, { "观察", "0%" },
        { "劝回", "11%" }, { "请假", "0%" }, { "已检", "44%" }, { "晨检率", "44%" } };
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(entries->getItem(i)->getString("status"), expected[i][0]);
        EXPECT_EQ(entries->getItem(i)->getString("rate"), expected[i][1]) << expected[i][0];
    }
    EXPECT_EQ(entries->getItem(7)->getString("flag"), "0");
    // Attendance is a share of the grade too: the four who came beside the five who did not.
    EXPECT_EQ(charts->getItem(1)->getString("name"), "缺勤率-迟到");
    for (std::size_t chart : { 1u, 2u }) {
        auto rates = charts->getItem(chart)->getDataItemArray("list");
        EXPECT_EQ(rates->getItem(0)->getString("status"), "出勤");
        EXPECT_EQ(rates->getItem(0)->getString("rate"), "44%");
        EXPECT_EQ(rates->getItem(1)->getString("rate"), "0%");
    }
}

TEST_F(ClassMorningStandinTest, TheArrivalRegisterKeepsItsOwnCodes)
{
    auto info = [&] {
        return await([&](ApiCallback cb) {
            Apimorncheck::getMornCheckInfo(std::string("301"), std::string("2001"), std::move(cb));
        });
    };
    auto update = [&](const char* ids, const char* type) {
        return await([&](ApiCallback cb) {
            Apimorncheck::updateMornCheckInfo(
                std::string(ids), std::string(type), std::string("301"), std::string("2001"), std::move(cb));
        });
    };
    auto before = info();
    ASSERT_EQ(before->getItemsCount(), 5u);
    EXPECT_EQ(before->getItem(0)->getInt("status"), 0);
    EXPECT_EQ(before->getItem(0)->getString("studentName"), "李小雨");
    EXPECT_FALSE(update("5001,5002", "1")->hasError());
    EXPECT_FALSE(update("5003", "0")->hasError());
    EXPECT_EQ(update("5003", "2")->message(), "参数格式错误：operType");
    EXPECT_TRUE(update("5001,5006", "1")->hasError());
    auto after = info();
    EXPECT_EQ(after->getItem(0)->getInt("status"), 2);
    EXPECT_EQ(after->getItem(1)->getInt("status"), 2);
    EXPECT_EQ(after->getItem(2)->getInt("status"), 3);
    EXPECT_EQ(after->getItem(3)->getInt("status"), 0);
    // The gate's morning check is another register.
    EXPECT_EQ(board()->getItem(0)->getInt("status"), 0);
}

} // namespace

// The gate's tally and the class teacher's board count the same children:
// a child whose family's medicine the health worker accepted is one "给药"
// at the gate and on the board.
TEST_F(ClassMorningStandinTest, AcceptedMedicineCountsAlikeAtTheGateAndOnTheBoard)
{
    signIn(testing_support::demo::kNursePhone);
    auto scan = await([&](ApiCallback cb) { Apimorncheck::signInByQR(std::string("QM-CHILD-5003"), std::move(cb)); });
    ASSERT_FALSE(scan->hasError()) << scan->message();
    auto child = scan->detailinfo();
    ASSERT_TRUE(child->getBool("hasMedicine"));
    auto accepted = await([&](ApiCallback cb) {
        Apimornexamina::updateMornByHealth(child->getString("studentId"), child->getString("classId"),
            UserInfo::schoolId(), child->getString("dateStr"), 2, std::nullopt, std::move(cb));
    });
    ASSERT_FALSE(accepted->hasError()) << accepted->message();
    auto tally = Apimornexamina::getStatistic(child->getString("dateStr"));
    EXPECT_EQ(tally->getInt("Dose"), 1);

    signIn(testing_support::demo::kTeacherWangPhone);
    auto counts = ClassMorningStandinTest::counts(board());
    EXPECT_EQ(counts["给药"], std::to_string(tally->getInt("Dose")) + "人");
}
