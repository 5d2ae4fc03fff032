/*
 * Exercises helpers for joining text, keeping a dictionary in order of last setting, holding
 * references until the end of a loop turn and passing on keyboard notifications. The reference
 * tests follow one path: objRetain keeps an extra reference, objAutoRelease queues giving one up,
 * and running the loop carries that out. They watch through weak pointers and drop their own
 * shared pointers first, so that expiry depends on the kept references alone.
 */
#include "kit/category/KeyboardNotificationsDelegate.h"
#include "kit/category/NSMutableString+AppendString.h"
#include "kit/category/NSObject+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/NSMutableSortedDictionary.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"
#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

class SmallHelpersTest : public testing_support::EnvironmentTest { };

TEST_F(SmallHelpersTest, AppendStringWithSplit)
{
    // The separator goes in only between two texts that are not empty: "a" and "x" give "a,x", but
    // an empty start or an empty text adds no comma.
    struct Case {
        std::string start, text, split, expected;
    } cases[] = {
        { "", "x", ",", "x" },
        { "a", "x", ",", "a,x" },
        { "a", "", ",", "a" },
        { "a", "x", "", "ax" },
    };
    // Copied, because appendString changes its first argument in place.
    for (auto c : cases) {
        NSMutableStringAppendString::appendString(c.start, c.text, c.split);
        EXPECT_EQ(c.start, c.expected);
    }
}

TEST_F(SmallHelpersTest, SortedDictionaryKeepsTheOrderOfLastSetting)
{
    NSMutableSortedDictionary d;
    d.setObject("1", "b");
    d.setObject("2", "a");
    // Setting "b" again replaces its value and moves it behind "a", so the keys read a, b.
    d.setObject("3", "b");
    // An empty value stores no key, so "c" is missing from the keys below.
    d.setObject(DataValue(), "c");
    EXPECT_EQ(d.allKeys(), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(d.objectForKey("b").asString(), "3");
    // An empty separator falls back to a comma.
    EXPECT_EQ(d.joinAllKeysBySeparator(""), "a,b");

    NSMutableSortedDictionary v;
    v.setObject("x", "1");
    v.setObject(7, "2");
    v.setObject("y", "3");
    // The number 7 joins as empty text but keeps its place, hence two commas in a row.
    EXPECT_EQ(v.joinAllValuesBySeparator(","), "x,,y");
    v.removeObjectForKey("2");
    EXPECT_EQ(v.count(), 2u);
    // Replaces the whole content: "1" and "3" are gone afterwards.
    v.setDictionary(*DataItem::fromDictionary({ { "z", 1 } }));
    EXPECT_EQ(v.allKeys(), (std::vector<std::string> { "z" }));
}

TEST_F(SmallHelpersTest, AnExtraReferenceLastsUntilTheEndOfTheTurn)
{
    auto object = std::make_shared<int>(5);
    std::weak_ptr<int> watch = object;
    NSObjectORV::objRetain(object);
    // Counts the references kept by objRetain, not the shared pointer the test still holds.
    EXPECT_EQ(NSObjectORV::objRetainCount(object.get()), 1);
    object.reset();
    EXPECT_FALSE(watch.expired());
    // The locked pointer lasts only for this statement, so from here the kept reference alone
    // keeps the object alive.
    NSObjectORV::objAutoRelease(watch.lock().get());
    EXPECT_FALSE(watch.expired());
    runUntilIdle();
    EXPECT_TRUE(watch.expired());
}

// Releases given up in one turn go in one task of the loop, in order, each
// taking one reference; one whose task the loop dropped unrun (a cleared
// loop) goes with the next turn's releases.
TEST_F(SmallHelpersTest, AutoreleasedObjectsGoTogetherAtTheEndOfTheTurn)
{
    std::vector<std::shared_ptr<int>> objects;
    std::vector<std::weak_ptr<int>> watches;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(std::make_shared<int>(i));
        watches.push_back(objects.back());
        NSObjectORV::objRetain(objects.back());
    }
    NSObjectORV::objRetain(objects[0]);
    for (auto& object : objects)
        NSObjectORV::objAutoRelease(object.get());
    objects.clear();
    EXPECT_EQ(loop().runTurn(), 1u) << "one task for the turn's releases";
    EXPECT_FALSE(watches[0].expired()) << "held twice, released once";
    EXPECT_TRUE(watches[1].expired());
    EXPECT_TRUE(watches[2].expired());

    NSObjectORV::objAutoRelease(watches[0].lock().get());
    // Drops the queued release before it runs. The next objAutoRelease must therefore queue a new
    // task and not rely on the lost one.
    loop().clear();
    auto next = std::make_shared<int>(9);
    std::weak_ptr<int> nextWatch = next;
    NSObjectORV::objRetain(next);
    NSObjectORV::objAutoRelease(next.get());
    next.reset();
    runUntilIdle();
    EXPECT_TRUE(watches[0].expired()) << "its dropped task was asked for again";
    EXPECT_TRUE(nextWatch.expired());
}

// What a window shows holds references of its own, so the end of the turn's
// releases repaints nothing: its task says so.
TEST_F(SmallHelpersTest, TheTurnsReleasesRepaintNothing)
{
    auto object = std::make_shared<int>(1);
    std::weak_ptr<int> watch = object;
    NSObjectORV::objRetain(object);
    NSObjectORV::objAutoRelease(object.get());
    object.reset();
    // Discards what was counted so far, so that the count below covers this turn only.
    ui::Toolkit::current().takeRedrawOnlyTasks();
    EXPECT_EQ(loop().runTurn(), 1u);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ui::Toolkit::current().takeRedrawOnlyTasks(), 1u);
}

struct KeyboardPage : KeyboardNotificationsDelegate {
    int shown = 0, hidden = 0;
    void keyboardWillShow(const os::Notification&) override { ++shown; }
    void keyboardWillHidden(const os::Notification&) override { ++hidden; }
};

TEST_F(SmallHelpersTest, KeyboardNotificationsReachRegisteredObjects)
{
    KeyboardPage page;
    page.registerForKeyboardNotifications();
    env().notificationCenter().post(kKeyboardWillShowNotification);
    env().notificationCenter().post(kKeyboardWillHideNotification);
    page.removeKeyboardNotifications();
    // Posted after the removal, so shown must stay at 1.
    env().notificationCenter().post(kKeyboardWillShowNotification);
    EXPECT_EQ(page.shown, 1);
    EXPECT_EQ(page.hidden, 1);
}

} // namespace
