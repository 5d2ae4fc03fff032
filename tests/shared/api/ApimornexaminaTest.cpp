// The day's tally of checked children kept in the user defaults, and its
// update by a recorded check.

#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/UserDefaults.h"
#include "shared/api/Apimornexamina.h"

#include "ApiTestRows.h"

namespace {

using testing_support::ScriptedService;

// Exercises the tally through saveStatistic and getStatistic, which share one stored text in the
// user defaults. A save files a child's key under a status and day, and a read returns the tally
// for the day asked for. The helpers turn that tally into plain vectors, so a test can compare all
// five counts or a whole key list at once. The last test goes through updateMornByHealth instead,
// with the ScriptedService holding the requests until the test answers them.
class ApimornexaminaTest : public testing_support::EnvironmentTest {
protected:
    ApimornexaminaTest()
        : sender_(ScriptedService::install())
    {
        api_test::signIn();
    }

    // A key without an array gives an empty vector, so an expected empty list does not tell a
    // missing array from one with no entries.
    static std::vector<std::string> list(const DataItemPtr& tally, const char* key)
    {
        std::vector<std::string> texts;
        if (auto array = tally->getDataItemArray(key)) {
            for (std::size_t i = 0; i < array->size(); ++i)
                texts.push_back(array->getString(i));
        }
        return texts;
    }
    // The order is total, good, dose, remind, reject, and the expected Counts rely on it. A tally
    // that holds only its date gives five zeros.
    static std::vector<int> counts(const DataItemPtr& tally)
    {
        return { tally->getInt("Total"), tally->getInt("Good"), tally->getInt("Dose"), tally->getInt("Remind"),
            tally->getInt("Reject") };
    }

    std::shared_ptr<ScriptedService> sender_;
};

using Counts = std::vector<int>;
using Texts = std::vector<std::string>;

TEST_F(ApimornexaminaTest, AnEmptyStoreGivesAnEmptyTallyOfTheDay)
{
    auto tally = Apimornexamina::getStatistic("2026-12-14");
    EXPECT_EQ(tally->allKeys(), Texts { "dateStr" });
    EXPECT_EQ(tally->getString("dateStr"), "2026-12-14");
    // With nothing stored and no day given there is not even a date to put in the tally.
    EXPECT_TRUE(Apimornexamina::getStatistic(std::nullopt)->isEmpty());
}

TEST_F(ApimornexaminaTest, AChildCountsOnceUnderItsLastStatus)
{
    Apimornexamina::saveStatistic(2, "S1C1k1", "2026-12-14");
    // The second save moves the child from the dose list to the reject list instead of adding it
    // again. With the other child saved as good, that makes a total of 2, one good and one reject.
    Apimornexamina::saveStatistic(4, "S1C1k1", "2026-12-14");
    Apimornexamina::saveStatistic(1, "S1C1k2", "2026-12-14");

    auto tally = Apimornexamina::getStatistic("2026-12-14");
    EXPECT_EQ(counts(tally), (Counts { 2, 1, 0, 0, 1 }));
    EXPECT_EQ(list(tally, "allStatusArr"), (Texts { "S1C1k1", "S1C1k2" }));
    EXPECT_EQ(list(tally, "statusIsRejectArr"), Texts { "S1C1k1" });
    EXPECT_EQ(list(tally, "statusIsDoseArr"), Texts {});
    EXPECT_EQ(list(tally, "statusIsGoodArr"), Texts { "S1C1k2" });
}

TEST_F(ApimornexaminaTest, AnUnknownStatusCountsOnlyInTheTotal)
{
    // Status 5 belongs to none of the four groups, yet the child enters the total. The later save
    // with status 3 puts the same child under remind, and the total stays at 1.
    Apimornexamina::saveStatistic(5, "k", "d");
    EXPECT_EQ(counts(Apimornexamina::getStatistic("d")), (Counts { 1, 0, 0, 0, 0 }));
    Apimornexamina::saveStatistic(3, "k", "d");
    EXPECT_EQ(counts(Apimornexamina::getStatistic("d")), (Counts { 1, 0, 0, 1, 0 }));
}

TEST_F(ApimornexaminaTest, ANewDayStartsAFreshTally)
{
    Apimornexamina::saveStatistic(1, "a", "2026-12-13");
    Apimornexamina::saveStatistic(2, "b", "2026-12-13");
    // Reading another day changes nothing stored.
    EXPECT_EQ(counts(Apimornexamina::getStatistic("2026-12-14")), (Counts { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(counts(Apimornexamina::getStatistic("2026-12-13")), (Counts { 2, 1, 1, 0, 0 }));

    // Only one day is kept. This first save for the 14th replaces the tally of the 13th, so
    // reading the 13th afterwards gives zeros, although it still gave a total of 2 just before.
    Apimornexamina::saveStatistic(4, "c", "2026-12-14");
    auto tally = Apimornexamina::getStatistic("2026-12-14");
    EXPECT_EQ(counts(tally), (Counts { 1, 0, 0, 0, 1 }));
    EXPECT_EQ(list(tally, "allStatusArr"), Texts { "c" });
    EXPECT_EQ(counts(Apimornexamina::getStatistic("2026-12-13")), (Counts { 0, 0, 0, 0, 0 }));
}

TEST_F(ApimornexaminaTest, TheDayMatchesWithoutRegardToCase)
{
    Apimornexamina::saveStatistic(1, "a", "Mon-14");
    EXPECT_EQ(counts(Apimornexamina::getStatistic("MON-14")), (Counts { 1, 1, 0, 0, 0 }));
    // Without a day the stored tally is returned whatever its date.
    EXPECT_EQ(counts(Apimornexamina::getStatistic(std::nullopt)), (Counts { 1, 1, 0, 0, 0 }));
}

TEST_F(ApimornexaminaTest, AStoredTextThatIsNotATallyReadsEmpty)
{
    // Written straight under the key the tally is stored in, to stand for an unreadable value. A
    // read answers with a fresh tally for the day, and the next save counts from zero.
    env().userDefaults().setString("not json", "KeyForStatistic");
    auto tally = Apimornexamina::getStatistic("d");
    EXPECT_EQ(tally->getString("dateStr"), "d");
    EXPECT_EQ(counts(tally), (Counts { 0, 0, 0, 0, 0 }));
    Apimornexamina::saveStatistic(1, "a", "d");
    EXPECT_EQ(counts(Apimornexamina::getStatistic("d")), (Counts { 1, 1, 0, 0, 0 }));
}

TEST_F(ApimornexaminaTest, ACheckCountsBeforeItLeavesWhateverTheReply)
{
    int delivered = 0;
    auto callback = [&delivered](const DataSilentLoaderPtr&, const DataResultPtr&) { ++delivered; };
    // The child's key is joined from school, class and child id, so "k1", "C1" and "S1" are stored
    // as "S1C1k1".
    Apimornexamina::updateMornByHealth("k1", "C1", "S1", "2026-12-14", 2, "", callback);
    Apimornexamina::updateMornByHealth("k2", "C1", "S1", "2026-12-14", 4, "", callback);
    ASSERT_EQ(sender_->sent().size(), 2u);
    // Neither request has been answered yet, but both children are counted: status 2 as dose and
    // status 4 as reject.
    EXPECT_EQ(counts(Apimornexamina::getStatistic("2026-12-14")), (Counts { 2, 0, 1, 0, 1 }));

    ScriptedService::answer(sender_->sent()[0], DataResult::fromJSONString(R"({"result":true})"));
    // A refusal reaches the callback like a success does, and it does not take the child out of
    // the tally again.
    auto refused = DataResult::fromJSONString(R"({"result":false,"message":"no"})");
    ScriptedService::answer(sender_->sent()[1], refused);

    EXPECT_EQ(delivered, 2);
    auto tally = Apimornexamina::getStatistic("2026-12-14");
    EXPECT_EQ(counts(tally), (Counts { 2, 0, 1, 0, 1 }));
    EXPECT_EQ(list(tally, "allStatusArr"), (Texts { "S1C1k1", "S1C1k2" }));
}

} // namespace
