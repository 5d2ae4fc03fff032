// Merges and removals of rows: the one-pass forms must keep every rule of
// the row-by-row ones they replace (checked against those, written out here).
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

class ListOperationsTest : public testing_support::EnvironmentTest { };

// The id is a DataValue, so one helper builds rows keyed by a number, a text, a boolean, a null
// marker or a nested record. The merges compare "id" while the checks read "name", so two rows
// with one id can still be told apart.
DataItemPtr row(DataValue id, const std::string& name)
{
    auto item = DataItem::create();
    item->setObject(std::move(id), "id");
    item->setString(name, "name");
    return item;
}

// Has no "id" entry at all, which is a different case from a row whose id is an empty text or a
// null marker.
DataItemPtr unkeyed(const std::string& name)
{
    return DataItem::fromDictionary({ { "name", name } });
}

// The names (or texts) of a list, in order.
std::vector<std::string> names(const DataItemArray& list)
{
    std::vector<std::string> out;
    // A value that is not a record gives a null item() and is shown by its text with a prefix, so
    // the text "t" cannot pass for a record named "t".
    for (const auto& value : list.toArray())
        out.push_back(value.item() ? value.item()->getString("name") : "text:" + value.asString());
    return out;
}

// What a merge did row by row: addObject unless isUniqueItem holds.
void appendOneByOne(DataItemArray& list, const DataItemArray& other, std::string_view key)
{
    // The question is put to the list as it stands at that moment, so a row added a step earlier
    // already counts as held. With id 1 held and a page of ids 5, 5, 6, the first 5 goes in, the
    // second is skipped and 6 goes in.
    for (const auto& value : other.toArray()) {
        // A true answer means the key's value is already in the list. An empty key never reaches
        // the question, so everything is added.
        if (!key.empty() && list.isUniqueItem(value, key))
            continue;
        list.addObject(value);
    }
}

// What appendFront did: each from the last to the first inserted at 0.
void appendFrontOneByOne(DataItemArray& list, const DataItemArray& other, std::string_view key)
{
    // The decrement inside the test lets the unsigned index reach 0 and stop, and an empty page
    // runs no step. Going backwards leaves the page in its own order and decides which of two
    // equal rows stays: with 1 "a" held and a page of 5 "e", 5 "e2", 6 "f", first "f" and then
    // "e2" go in, "e" is refused by the key, and the list reads e2, f, a.
    for (auto i = other.size(); i-- > 0;)
        list.addObject(other.getObject(i), 0, key);
}

// No expected list is stored: each test works it out from the same values with the row-by-row
// helpers, so a new case needs only its input.
struct MergeCase {
    const char* what;
    std::vector<DataValue> held;
    std::vector<DataValue> incoming;
    // Empty turns the duplicate check off, in the helpers as in the merges under test.
    std::string key;
};

// Built anew on each call, so each test gets records of its own. Rows that share an id within a
// case carry different names, so a list of names shows which one was kept.
std::vector<MergeCase> mergeCases()
{
    // Texts holding a zero byte are built with an explicit length, since a plain literal would be
    // cut at that byte: std::string("a\0", 2) has two bytes and must differ from "a". The integer
    // cases straddle seven characters with the sign counted: 9999999 and -999999 take seven,
    // 10000000 and -1000000 take eight.
    return {
        { "new rows are added, held ones skipped", { row(1, "a"), row(2, "b") }, { row(2, "b2"), row(3, "c") }, "id" },
        { "a row repeated within the page is added once", { row(1, "a") }, { row(5, "e"), row(5, "e2"), row(6, "f") },
            "id" },
        { "a text and a number with the same text are the same row", { row("7", "seven") },
            { row(7, "n7"), row(7.0, "d7") }, "id" },
        { "booleans read as 0 and 1", { row(1, "one") }, { row(true, "yes"), row(false, "no"), row(0, "zero") }, "id" },
        { "a row without the key matches a held row whose key reads empty", { row("", "blank"), unkeyed("x") },
            { unkeyed("y"), row("", "blank2") }, "id" },
        { "a row without the key is added when no held row reads empty", { unkeyed("x") },
            { unkeyed("y"), unkeyed("z") }, "id" },
        { "texts and nil are not records: texts always added, nil never", { row(1, "a"), DataValue("t") },
            { DataValue("t"), DataValue(), row(1, "dup") }, "id" },
        { "an empty key adds everything", { row(1, "a") }, { row(1, "a2"), row(1, "a3") }, "" },
        { "null markers read as empty", { row(DataNull {}, "null") }, { unkeyed("missing"), row("", "empty") }, "id" },
        { "nested records compare by their JSON text", { row(DataItem::fromDictionary({ { "k", 1 } }), "nested") },
            { row(DataItem::fromDictionary({ { "k", 1 } }), "same"),
                row(DataItem::fromDictionary({ { "k", 2 } }), "other") },
            "id" },
        // Texts of up to 7 bytes are compared by their bytes and length
        // alone, longer ones through the row that holds them.
        { "texts differing only in length or a trailing zero byte differ",
            { row("a", "a"), row("ab", "ab"), row("abcdef", "6"), row("abcdefg", "7") },
            { row(std::string("a\0", 2), "a0"), row("", "empty"), row("abc", "abc"), row("abcde", "5"),
                row(std::string("abcdef\0", 7), "6+0"), row("abcdefgh", "8"), row(std::string("abcdefg\0", 8), "7+0"),
                row("abcdefg", "7 again"), row("ab", "ab again") },
            "id" },
        { "texts differing in one byte anywhere differ",
            { row("aXc", "3"), row("abXd", "4"), row("abXde", "5"), row("abcXefg", "7"), row("abcdXfgh", "8") },
            { row("aYc", "3y"), row("abYd", "4y"), row("abYde", "5y"), row("Xbc", "3first"), row("aXY", "3last"),
                row("abcYefg", "7y"), row("Xbcdefg", "7first"), row("abcXefY", "7last"), row("abcdYfgh", "8y"),
                row("aXc", "3 again"), row("abXde", "5 again"), row("abcXefg", "7 again"), row("abcdXfgh", "8 again") },
            "id" },
        { "bytes past 127 stay bytes", { row("\xff", "ff"), row("\xc3\xa9", "e-acute") },
            { row("\xff\xff", "ff ff"), row("\xff\xff\xff\xff\xff\xff\xff", "7 ff"),
                row("\xff\xff\xff\xff\xff\xff\xff\xff", "8 ff"), row(std::string("\xff\0", 2), "ff 0"),
                row("\xc3\xa9", "e-acute again"), row("\xa9\xc3", "swapped"), row("\xff", "ff again") },
            "id" },
        { "integers match their decimal text, not other texts of the same number",
            { row(7, "7"), row(-7, "-7"), row(0, "0"), row(123, "123") },
            { row("07", "07"), row("7", "seven"), row("+7", "+7"), row(" 7", "space 7"), row("-7", "minus seven"),
                row("-07", "-07"), row(-70, "-70"), row("0", "zero"), row("-0", "-0"), row("", "empty"),
                row(std::int64_t(123), "123 again"), row(1230, "1230"), row(12, "12"), row(23, "23") },
            "id" },
        { "integers either side of seven digits match their texts",
            { row(9999999, "9999999"), row(-999999, "-999999"), row(10000000, "10000000"), row(-1000000, "-1000000"),
                row(std::numeric_limits<std::int64_t>::min(), "min"),
                row(std::numeric_limits<std::int64_t>::max(), "max") },
            { row("9999999", "9999999 text"), row("-999999", "-999999 text"), row("10000000", "10000000 text"),
                row("-1000000", "-1000000 text"), row(-9999999, "-9999999"), row(99999999, "99999999"),
                row(1000000, "1000000"), row(-100000, "-100000"), row("-9223372036854775808", "min text"),
                row("9223372036854775807", "max text"), row(9999999, "9999999 again"), row(-1000000, "-1000000 again"),
                row("99999999", "99999999 text") },
            "id" },
        { "an empty text held is matched by rows without the key and by empty texts", { row("", "blank") },
            { unkeyed("y"), row("", "blank2"), row(std::string("\0", 1), "zero byte") }, "id" },
        { "a page's empty text is noted, its rows without the key are not", { row(1, "one") },
            { unkeyed("x"), unkeyed("y"), row("", "blank"), unkeyed("z"), row("", "blank2") }, "id" },
    };
}

TEST_F(ListOperationsTest, AppendUniqueItemsKeepsTheRowByRowRule)
{
    for (const auto& c : mergeCases()) {
        // Both lists start from the same values but are built separately, because a merge changes
        // its list in place.
        auto expected = DataItemArray::fromArray(c.held);
        appendOneByOne(*expected, *DataItemArray::fromArray(c.incoming), c.key);
        auto merged = DataItemArray::fromArray(c.held);
        merged->appendUniqueItems(*DataItemArray::fromArray(c.incoming), c.key);
        // Expected rather than asserted, so one failing case does not hide the ones after it.
        EXPECT_EQ(names(*merged), names(*expected)) << c.what;
    }
}

TEST_F(ListOperationsTest, AppendFrontKeepsTheRowByRowRule)
{
    for (const auto& c : mergeCases()) {
        auto expected = DataItemArray::fromArray(c.held);
        // The same cases can give another answer here than when appending: of two new rows with id
        // 5, "e" then "e2", this keeps "e2" where the append keeps "e".
        appendFrontOneByOne(*expected, *DataItemArray::fromArray(c.incoming), c.key);
        auto merged = DataItemArray::fromArray(c.held);
        merged->appendFront(*DataItemArray::fromArray(c.incoming), c.key);
        EXPECT_EQ(names(*merged), names(*expected)) << c.what;
    }
}

TEST_F(ListOperationsTest, MergesOfManyRowsKeepOrderAndSkipEveryHeldRow)
{
    // Rows 0..2999 held; a page of 1500..4499 with each row twice.
    auto held = DataItemArray::create();
    for (int i = 0; i < 3000; ++i)
        held->addObject(row(i, std::to_string(i)));
    auto page = DataItemArray::create();
    for (int i = 1500; i < 4500; ++i) {
        // Each id comes first as an integer and then as a text named "again", so a match has to
        // cross the two kinds and the name tells which of the pair was kept.
        page->addObject(row(i, std::to_string(i)));
        page->addObject(row(std::to_string(i), "again"));
    }
    // Filled now because the merge below changes `held`, and the front merge must start from the
    // same 3000 rows.
    auto front = DataItemArray::create();
    front->append(*held);

    held->appendUniqueItems(*page, "id");
    // The 3000 held rows plus the new ids 3000..4499, each taken once from its two rows. The size
    // is asserted first so that the loop cannot read past the end.
    ASSERT_EQ(held->size(), 4500u);
    for (int i = 0; i < 4500; ++i)
        ASSERT_EQ(held->getItem(std::size_t(i))->getInt("id"), i);

    front->appendFront(*page, "id");
    ASSERT_EQ(front->size(), 4500u);
    // The page's new rows (3000..4499) come first in their order; for a row
    // given twice the last one is kept, as inserting from the last did.
    EXPECT_EQ(front->getItem(0)->getString("id"), "3000");
    // The text row stands later in its pair, so going backwards meets it first and its integer
    // twin is skipped.
    EXPECT_EQ(front->getItem(0)->getString("name"), "again");
    // The 1500 new rows fill places 0 to 1499, which puts the first held row at 1500.
    EXPECT_EQ(front->getItem(1499)->getString("id"), "4499");
    EXPECT_EQ(front->getItem(1500)->getInt("id"), 0);
}

TEST_F(ListOperationsTest, MergesOfLongMixedRunsKeepTheRowByRowRule)
{
    // Long runs go through the merge in batches: keys of every kind, rows
    // repeated within a batch and across batches, held and incoming alike.
    auto keyOf = [](int i) -> DataValue {
        // The lambda names its return type because the branches yield different ones. The key
        // depends on i alone, so the same i gives equal keys in the held and the incoming run.
        switch (i % 8) {
        case 0:
            // i = 8 gives 99999998 and i = 24 gives 100000014, both longer than seven characters;
            // multiples of 16 go on to the short integers below.
            if (i % 16 == 8)
                return 99999990 + i % 30; // an integer of eight digits
            // The different remainders make keys meet across kinds: i = 160 gives the integer 10
            // here, and i = 10 gives the double 10.0 below.
            return i % 50; // an integer
        case 1:
            return std::to_string(i % 60); // its text
        case 2:
            return double(i % 40); // a double reading as the integer's text
        case 3:
            // i = 3 reads "1", the same text that i = 1 gives as a string.
            return i % 3 == 0; // a boolean reading "0" or "1"
        case 4:
            return DataNull {};
        case 5:
            return "";
        case 6:
            // Long texts repeat as well: i = 6 and i = 366 both end in 6.
            return "a longer text " + std::to_string(i % 45); // read again from its row
        default:
            return DataValue(); // no key at all
        }
    };
    // The tag opens each record's name, so comparing names also shows whether a kept row came from
    // the held or the incoming run.
    auto run = [&](int first, int count, const std::string& tag) {
        auto list = DataItemArray::create();
        for (int i = first; i < first + count; ++i) {
            // Tested first, so a multiple of 29 is a bare text whatever its remainder by 8, as
            // with i = 87. The texts take only four values and so repeat, which must not get them
            // skipped.
            if (i % 29 == 0)
                list->addObject(DataValue("text " + std::to_string(i % 4)));
            else if (i % 8 == 7)
                list->addObject(unkeyed(tag + std::to_string(i)));
            else
                list->addObject(row(keyOf(i), tag + std::to_string(i)));
        }
        return list;
    };
    // The sizes lie below, at and just past 32, with an empty held list and runs of several
    // hundred rows besides.
    for (int heldCount : { 0, 1, 31, 32, 33, 250 }) {
        for (int incomingCount : { 1, 32, 65, 400 }) {
            auto held = run(0, heldCount, "h");
            // Starting halfway brings the later held keys again: with 250 held and 400 incoming, i
            // runs from 125 to 524, and 125 to 249 are in the held run too.
            auto incoming = run(heldCount / 2, incomingCount, "i");

            // Each merge gets a copy, since `held` is the starting point for all four.
            auto expected = held->copy();
            appendOneByOne(*expected, *incoming, "id");
            auto merged = held->copy();
            merged->appendUniqueItems(*incoming, "id");
            EXPECT_EQ(names(*merged), names(*expected)) << heldCount << " held, " << incomingCount << " incoming";

            auto expectedFront = held->copy();
            appendFrontOneByOne(*expectedFront, *incoming, "id");
            auto front = held->copy();
            front->appendFront(*incoming, "id");
            EXPECT_EQ(names(*front), names(*expectedFront)) << heldCount << " held, " << incomingCount << " incoming";
        }
    }
}

TEST_F(ListOperationsTest, AppendingPagesKeepsEveryRowInOrder)
{
    auto held = DataResult::create();
    for (int page = 0; page < 200; ++page) {
        auto reply = DataResult::create();
        for (int i = 0; i < 20; ++i)
            reply->items()->addObject(row(page * 20 + i, "r"));
        // The reply is let go at the end of each turn, so the rows read back below must be kept
        // alive through `held`.
        held->append(reply);
    }
    ASSERT_EQ(held->getItemsCount(), 4000u);
    // The ids run on from page to page without a gap, up to 199 * 20 + 19 = 3999, so each id must
    // equal its place.
    for (std::size_t i = 0; i < held->getItemsCount(); ++i)
        ASSERT_EQ(held->getItem(i)->getInt("id"), int(i));
}

TEST_F(ListOperationsTest, RemovalsInOnePassKeepTheOthersInOrderAndLowerTheTotal)
{
    auto reply = DataResult::create();
    for (int i = 0; i < 1000; ++i) {
        // The two marks overlap in the multiples of 6, so the second removal finds fewer rows than
        // were checked at the start.
        auto r = row(i, i % 3 == 0 ? "gone" : "kept");
        r->setBool(i % 2 == 0, "checked");
        reply->items()->addObject(r);
    }
    // Set above the number of rows held, so that a total lowered by the rows removed differs from
    // one simply set to the rows left: 866 against 666 after the first removal.
    reply->setTotalCount(1200);

    // The multiples of 3 from 0 to 999 are 334, which takes 1000 rows to 666 and the total from
    // 1200 to 866.
    EXPECT_EQ(reply->removeItemsWithStringValue("gone", "name"), 334);
    EXPECT_EQ(reply->getItemsCount(), 666u);
    EXPECT_EQ(reply->totalCount(), 866u);
    // Of the 500 even ids, 167 are multiples of 6 and already gone; the other 333 go now, and 866
    // becomes 533.
    EXPECT_EQ(reply->removeItemsWithTrueValueForKey("checked"), 333);
    EXPECT_EQ(reply->totalCount(), 533u);
    int last = -1;
    for (std::size_t i = 0; i < reply->getItemsCount(); ++i) {
        auto r = reply->getItem(i);
        EXPECT_NE(r->getInt("id") % 3, 0);
        EXPECT_NE(r->getInt("id") % 2, 0);
        EXPECT_GT(r->getInt("id"), last);
        last = r->getInt("id");
    }

    // removeItems: every occurrence of each record, by identity; the total
    // never goes below 0.
    auto twice = reply->getItem(0);
    // The same record now stands both first and last in the list.
    reply->items()->addObject(twice);
    // Equal id and name but another record, so removal by identity must pass it by.
    auto lookalike = row(twice->getInt("id"), twice->getString("name"));
    std::size_t before = reply->getItemsCount();
    // Two places of `twice` and the one row at 5 make 3; the lookalike, the null pointer and the
    // second mention of `twice` add nothing. The row at 5 is fetched while the argument is built,
    // before any row moves.
    EXPECT_EQ(reply->removeItems({ twice, lookalike, nullptr, twice, reply->getItem(5) }), 3);
    EXPECT_EQ(reply->getItemsCount(), before - 3);
    EXPECT_EQ(reply->items()->removeObject(twice), 0);
    // Two rows are about to go while the total is 1, so a plain subtraction would give -1.
    reply->setTotalCount(1);
    EXPECT_EQ(reply->removeItems({ reply->getItem(0), reply->getItem(1) }), 2);
    EXPECT_EQ(reply->totalCount(), 0u);
}

// Every way of removing many rows lets go of each record it removed by the
// time it returns, keeps a removed record that something else holds whole,
// and leaves the other rows whole and in order; far more rows than a pass
// lets go between the allocator's merges.
TEST_F(ListOperationsTest, LongRemovalsLetGoOfWhatTheyRemoveAndKeepTheRest)
{
    constexpr int kRows = 1500;
    // The lambdas below capture nothing, so they convert to plain function pointers and must work
    // out what to remove from the reply alone.
    struct Removal {
        const char* what;
        // Removes the rows of even number, or all rows; answers how many went.
        int (*remove)(DataResult& reply);
        // Decides the expected count, which records must be gone and which rows must be left.
        bool all;
    };
    const Removal removals[] = {
        { "by a test", [](DataResult& reply) { return reply.removeItemsWithTrueValueForKey("even"); }, false },
        { "by record",
            [](DataResult& reply) {
                // These pointers own the records too. The vector has to end with the lambda, or
                // the expiry check after the call would find the records still alive.
                std::vector<DataItemPtr> even;
                // Rows were added in id order, so the even places are the even ids.
                for (std::size_t i = 0; i < reply.getItemsCount(); i += 2)
                    even.push_back(reply.getItem(i));
                return reply.removeItems(even);
            },
            false },
        { "by flagged rows",
            [](DataResult& reply) {
                // One flag for each row, all false until the even places are set.
                std::vector<bool> rows(reply.getItemsCount());
                for (std::size_t i = 0; i < rows.size(); i += 2)
                    rows[i] = true;
                return reply.removeRows(rows);
            },
            false },
        { "all at once",
            [](DataResult& reply) {
                // Read before clearing, because afterwards the count is 0.
                int count = int(reply.getItemsCount());
                reply.clearItems();
                return count;
            },
            true },
    };
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.what);
        auto reply = DataResult::create();
        // Weak pointers watch the records without keeping them, so expired() turns true once the
        // last owner lets go.
        std::vector<std::weak_ptr<DataItem>> records;
        for (int i = 0; i < kRows; ++i) {
            auto r = row(i, "row " + std::to_string(i));
            r->setBool(i % 2 == 0, "even");
            reply->items()->addObject(r);
            records.push_back(r);
        }
        // Row 100 is even, so each of the four ways takes it out of the list while this pointer
        // still owns it.
        DataItemPtr heldElsewhere = reply->getItem(100);

        EXPECT_EQ(removal.remove(*reply), removal.all ? kRows : kRows / 2);

        for (int i = 0; i < kRows; ++i) {
            bool gone = (removal.all || i % 2 == 0) && i != 100;
            EXPECT_EQ(records[std::size_t(i)].expired(), gone) << "row " << i;
        }
        EXPECT_EQ(heldElsewhere->getString("name"), "row 100");
        ASSERT_EQ(reply->getItemsCount(), std::size_t(removal.all ? 0 : kRows / 2));
        // The odd rows stay, so place 0 holds row 1 and place 749 holds row 1499. After clearing,
        // the loop does not run.
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            ASSERT_EQ(reply->getItem(i)->getString("name"), "row " + std::to_string(2 * i + 1));
    }
}

// A reply whose list never held a row has no block of values yet: each
// removal finds nothing and leaves the list and its total as they were.
TEST_F(ListOperationsTest, RemovalsFromAListThatNeverHeldARowRemoveNothing)
{
    auto reply = DataResult::create();
    // A total with no rows behind it, so a removal that lowered it without finding anything would
    // show.
    reply->setTotalCount(3);
    EXPECT_EQ(reply->removeItemsWithStringValue("gone", "name"), 0);
    EXPECT_EQ(reply->removeItemsWithTrueValueForKey("checked"), 0);
    EXPECT_EQ(reply->removeItems({ row(1, "a") }), 0);
    // This test accepts any value, so an answer of 0 means there was no value to accept.
    EXPECT_EQ(reply->items()->removeIf([](const DataValue&) { return true; }), 0);
    std::vector<DataItemPtr> stillHeld;
    EXPECT_EQ(reply->items()->removeFlagged({}, stillHeld), 0);
    EXPECT_EQ(reply->getItemsCount(), 0u);
    EXPECT_EQ(reply->totalCount(), 3u);
}

TEST_F(ListOperationsTest, KeyIndexFollowsRemovalsOfARecordWithManyKeys)
{
    auto item = DataItem::create();
    for (int i = 0; i < 40; ++i)
        item->setInt(i, "key" + std::to_string(i));
    ASSERT_EQ(item->getInt("key39"), 39); // the index is built
    // Takes out key0, key3 and so on to key39, 14 of the 40 keys, the one just looked up among
    // them.
    for (int i = 0; i < 40; i += 3)
        item->remove("key" + std::to_string(i));
    item->setInt(100, "added");
    // key5 is still present, so this replaces its value, while "added" above is a new key.
    item->setInt(-5, "key5");
    for (int i = 0; i < 40; ++i) {
        auto key = "key" + std::to_string(i);
        if (i % 3 == 0)
            EXPECT_FALSE(item->hasKey(key)) << key;
        else
            EXPECT_EQ(item->getInt(key), i == 5 ? -5 : i) << key;
    }
    EXPECT_EQ(item->getInt("added"), 100);
    // key0 is gone, so key1 leads; and replacing the value of key5 has not moved it behind
    // "added".
    EXPECT_EQ(item->allKeys().front(), "key1");
    EXPECT_EQ(item->allKeys().back(), "added");
    // Down to a few keys and up again.
    for (int i = 0; i < 40; ++i)
        if (i != 7)
            item->remove("key" + std::to_string(i));
    // Removing keys that went earlier changes nothing; key7 and "added" are what is left.
    EXPECT_EQ(item->size(), 2u);
    // Brings the record back to 32 keys. Each new value is twice its number, so a lookup that
    // landed on a neighbouring key would give a wrong result.
    for (int i = 0; i < 30; ++i)
        item->setInt(i * 2, "again" + std::to_string(i));
    EXPECT_EQ(item->getInt("key7"), 7);
    EXPECT_EQ(item->getInt("again29"), 58);
    EXPECT_EQ(item->getInt("added"), 100);
}

} // namespace

namespace {

// One value of every kind, each shared thing held once here.
struct EveryKind {
    // These members are owners themselves and account for one in each use_count checked below.
    DataItemPtr record = row(7, "seven");
    DataItemArrayPtr list = DataItemArray::fromArray({ "a", 2 });
    DataResultPtr reply = DataResult::create();
    std::shared_ptr<int> object = std::make_shared<int>(5);

    std::vector<DataValue> values() const
    {
        // Each shared member appears once, so the returned vector adds one more owner. The
        // unsigned number is the largest of 64 bits and does not fit the signed kind.
        return { DataValue("short"), DataValue("a text longer than fits in place, so it is counted"),
            DataValue(std::int64_t { -42 }), DataValue(std::uint64_t { 18446744073709551615ull }), DataValue(2.5),
            DataValue(true), DataValue(DataNull {}), DataValue(DataBytes { 1, 2, 3 }), DataValue(record),
            DataValue(list), DataValue(reply), DataValue(DataObject(object)) };
    }
};

// How many of the values hold this very record, list or reply.
template <class T> long placesOf(const std::vector<DataValue>& values, const std::shared_ptr<T>& held)
{
    // Pointers are compared, so an equal record made elsewhere is not counted, and get_if gives
    // null for a value of another kind. The result is long to match use_count.
    return static_cast<long>(std::count_if(values.begin(), values.end(), [&](const DataValue& value) {
        auto* shared = std::get_if<std::shared_ptr<T>>(&value.variant());
        return shared && *shared == held;
    }));
}

// `model` is a plain vector that stands for the right answer, so a step must make the same change
// to both.
struct GrowthCase {
    const char* what;
    // Grows `list` and `model` alike, `round` telling the steps apart.
    void (*step)(DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, int round);
};

} // namespace

// Lists grown a value at a time, by pages, by taking another list, at the
// front, and between removals keep every value of every kind in order, and
// each shared record, list, reply and object counted once for each place
// that holds it: growth moves values to a larger block without copying or
// letting go of them.
TEST_F(ListOperationsTest, ListsGrownAnyWayKeepEveryValueAndItsCount)
{
    const GrowthCase cases[] = {
        { "a value at a time",
            [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, int) {
                for (const auto& value : values) {
                    list.addObject(value);
                    model.push_back(value);
                }
            } },
        { "pages appended",
            [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, int) {
                list.appendArray(values);
                model.insert(model.end(), values.begin(), values.end());
            } },
        { "lists taken whole",
            [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, int) {
                // `other` dies at the end of the step; if it let go of values it had already
                // handed over, the counts would come out too low.
                auto other = DataItemArray::fromArray(values);
                list.append(std::move(*other));
                model.insert(model.end(), values.begin(), values.end());
            } },
        { "at the front",
            [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, int) {
                // Each value goes in front of the one before it, so a page ends up reversed, in
                // the model as well.
                for (const auto& value : values) {
                    list.addObject(value, 0);
                    model.insert(model.begin(), value);
                }
            } },
        { "between removals",
            [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, int round) {
                list.appendArray(values);
                model.insert(model.end(), values.begin(), values.end());
                // Two rounds only add and the third also removes. From an empty list, three rounds
                // give 36 values, the pass leaves 24 and the removal by index 23.
                if (round % 3 != 2)
                    return;
                // Every third value goes, in one pass.
                std::size_t at = 0;
                // The counter lives outside the lambda and gives a value's place only if removeIf
                // asks about each value once and in order.
                list.removeIf([&at](const DataValue&) { return at++ % 3 == 0; });
                std::vector<DataValue> kept;
                for (std::size_t i = 0; i < model.size(); ++i)
                    if (i % 3 != 0)
                        kept.push_back(model[i]);
                model = std::move(kept);
                list.removeByIndex(0);
                model.erase(model.begin());
            } },
    };
    for (const auto& growth : cases) {
        SCOPED_TRACE(growth.what);
        // Made anew for each case, so no owner from the case before is counted.
        EveryKind kinds;
        auto values = kinds.values();
        std::vector<DataValue> model;
        {
            // The block ends this list's life before the second set of counts. In the four cases
            // that only add, 100 rounds of 12 values make 1200.
            auto list = DataItemArray::create();
            // Past a thousand values: many larger blocks on the way.
            for (int round = 0; round < 100; ++round)
                growth.step(*list, model, values, round);
            const auto& held = list->toArray();
            ASSERT_EQ(held.size(), model.size());
            for (std::size_t i = 0; i < held.size(); ++i) {
                // The kind is checked besides equality, so that a number kept under another kind
                // would be noticed.
                ASSERT_EQ(held[i].kind(), model[i].kind()) << i;
                ASSERT_TRUE(held[i].equals(model[i])) << i;
            }
            // With no record left in the model, the expected count would be a bare 2 and prove
            // little.
            ASSERT_GT(placesOf(model, kinds.record), 0);
            // Here, `values`, the model and the list.
            EXPECT_EQ(kinds.record.use_count(), 2 + 2 * placesOf(model, kinds.record));
            // Adding a value at a time puts the shared list in 100 places of the model and 100 of
            // the grown list, so 202 owners are expected here and 102 once the grown list is gone.
            EXPECT_EQ(kinds.list.use_count(), 2 + 2 * placesOf(model, kinds.list));
            EXPECT_EQ(kinds.reply.use_count(), 2 + 2 * placesOf(model, kinds.reply));
        }
        EXPECT_EQ(kinds.record.use_count(), 2 + placesOf(model, kinds.record));
        EXPECT_EQ(kinds.list.use_count(), 2 + placesOf(model, kinds.list));
        EXPECT_EQ(kinds.reply.use_count(), 2 + placesOf(model, kinds.reply));
        // Unlike the three counts above, this one does not rise with the places in the model: it
        // is expected to stay at 2 however often the value was copied.
        EXPECT_EQ(kinds.object.use_count(), 2);
    }
}

namespace {

// A change made to a list and to its model alike.
struct Change {
    // Shown in the trace, and "emptied" is also looked for by its text in the test below; under
    // another name that change would run each time it is drawn.
    const char* what;
    // `pick` is a raw pseudo-random number that a change reduces to the range it needs or ignores.
    void (*apply)(
        DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned pick);
};

// The order matters: the test gives extra turns to places 2 to 4, the three bulk appends, so an
// entry put before them would shift that favour to other changes.
const Change kChanges[] = {
    { "a value added",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned pick) {
            const auto& value = values[pick % values.size()];
            list.addObject(value);
            model.push_back(value);
        } },
    { "a value inserted",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned pick) {
            const auto& value = values[pick % values.size()];
            // The place may be one past the last value, which inserts at the end.
            std::size_t at = model.empty() ? 0 : pick % (model.size() + 1);
            list.addObject(value, at);
            model.insert(model.begin() + std::ptrdiff_t(at), value);
        } },
    { "a page appended",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned) {
            list.appendArray(values);
            model.insert(model.end(), values.begin(), values.end());
        } },
    { "a list appended",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned) {
            // This passes a shared pointer to the list, while the next entry hands over the list
            // itself as an rvalue.
            list.append(DataItemArray::fromArray(values));
            model.insert(model.end(), values.begin(), values.end());
        } },
    { "a list taken whole",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned) {
            auto other = DataItemArray::fromArray(values);
            list.append(std::move(*other));
            model.insert(model.end(), values.begin(), values.end());
        } },
    { "a list put in front",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned) {
            // The empty key turns the duplicate check off, so the page goes in front whole and in
            // its own order, and the model can use a plain insert.
            list.appendFront(*DataItemArray::fromArray(values), "");
            model.insert(model.begin(), values.begin(), values.end());
        } },
    { "a list merged",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned) {
            list.appendUniqueItems(*DataItemArray::fromArray(values), "");
            model.insert(model.end(), values.begin(), values.end());
        } },
    { "a value removed by index",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>&, unsigned pick) {
            // An empty list has no place 0, and the removal must answer 0.
            std::size_t at = model.empty() ? 0 : pick % model.size();
            EXPECT_EQ(list.removeByIndex(at), model.empty() ? 0 : 1);
            if (!model.empty())
                model.erase(model.begin() + std::ptrdiff_t(at));
        } },
    { "the values of a kind removed",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>& values, unsigned pick) {
            // Records, lists, replies and objects by identity; the rest by value.
            const auto& value = values[pick % values.size()];
            auto same = [&](const DataValue& element) {
                // Numbers of different kinds can still be equal and must then go as well; any
                // other difference of kind means no match.
                if (element.kind() != value.kind())
                    return element.isNumber() && value.isNumber() && element.equals(value);
                switch (value.kind()) {
                case DataValue::Kind::Item:
                    return element.item() == value.item();
                case DataValue::Kind::Array:
                    return element.array() == value.array();
                case DataValue::Kind::Result:
                    return element.result() == value.result();
                default:
                    return element.equals(value);
                }
            };
            // Taken before the model shrinks, so the difference is the number removeObject must
            // answer.
            auto before = model.size();
            std::erase_if(model, same);
            EXPECT_EQ(list.removeObject(value), int(before - model.size()));
        } },
    { "every other value removed in one pass",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>&, unsigned pick) {
            std::size_t at = 0;
            // 0 removes places 0, 2, 4 and so on, 1 removes places 1, 3, 5; a single value
            // therefore stays when this is 1.
            unsigned odd = pick % 2;
            list.removeIf([&at, odd](const DataValue&) { return at++ % 2 == odd; });
            std::vector<DataValue> kept;
            for (std::size_t i = 0; i < model.size(); ++i)
                if (i % 2 != odd)
                    kept.push_back(model[i]);
            model = std::move(kept);
        } },
    { "emptied",
        [](DataItemArray& list, std::vector<DataValue>& model, const std::vector<DataValue>&, unsigned) {
            list.clear();
            model.clear();
        } },
};

} // namespace

// Every change of a list made in turn, in many orders, on a list that grows
// past many blocks: after each, the list holds the model's values in order,
// its copy holds the same, and each shared record, list and reply is counted
// once for each place that holds it (so a block that moved neither copied
// nor let go of a value; ASan catches one let go twice).
TEST_F(ListOperationsTest, ListsKeepEveryValueThroughChangesInAnyOrder)
{
    EveryKind kinds;
    auto values = kinds.values();
    std::vector<DataValue> model;
    auto list = DataItemArray::create();
    // A fixed start gives the same sequence of changes on each run, so a failing step can be
    // reached again.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits. With an odd multiplier and an odd increment the
        // lowest bit merely alternates, so the shift below drops the low eight bits, which repeat
        // soonest.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::size_t changeCount = std::size(kChanges);
    for (int step = 0; step < 1500; ++step) {
        // Growth wins three to one until the list is large, so blocks grow
        // past a few thousand values; then any change, in any order.
        unsigned choice = next() % (changeCount + (model.size() < 3000 ? 8 : 0));
        // With 11 changes and fewer than 3000 values the choice runs from 0 to 18, and 11 to 18
        // are mapped to places 2 to 4: 12 gives 2 and 14 gives 4. In a larger list it stops at 10
        // and is used as it is.
        const auto& change = kChanges[choice < changeCount ? choice : 2 + choice % 3];
        // About three in four draws of this change are passed over, which gives the list time to
        // grow. The extra number is drawn for this change alone.
        if (std::string_view(change.what) == "emptied" && next() % 4 != 0)
            continue;
        change.apply(*list, model, values, next());
        SCOPED_TRACE(std::string("after step ") + std::to_string(step) + ": " + change.what);
        const auto& held = list->toArray();
        // Asserted, because later steps build on this one and the run should stop at the first
        // step that goes wrong.
        ASSERT_EQ(held.size(), model.size());
        for (std::size_t i = 0; i < held.size(); ++i) {
            ASSERT_EQ(held[i].kind(), model[i].kind()) << i;
            ASSERT_TRUE(held[i].equals(model[i])) << i;
        }
        // Here, `values`, the model and the list.
        ASSERT_EQ(kinds.record.use_count(), 2 + 2 * placesOf(model, kinds.record));
        ASSERT_EQ(kinds.list.use_count(), 2 + 2 * placesOf(model, kinds.list));
        ASSERT_EQ(kinds.reply.use_count(), 2 + 2 * placesOf(model, kinds.reply));
        // The copy is made after the counts are checked and dies before the next step; while alive
        // it owns the shared values too and would raise the counts.
        if (step % 100 == 0) {
            auto copied = list->copy();
            ASSERT_TRUE(copied->equals(*list));
        }
    }
    // Ends the list while the model lives on, so each place is now counted once instead of twice.
    list.reset();
    EXPECT_EQ(kinds.record.use_count(), 2 + placesOf(model, kinds.record));
    EXPECT_EQ(kinds.list.use_count(), 2 + placesOf(model, kinds.list));
    EXPECT_EQ(kinds.reply.use_count(), 2 + placesOf(model, kinds.reply));
    EXPECT_EQ(kinds.object.use_count(), 2);
}
