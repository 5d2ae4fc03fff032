#include "kit/category/KeyboardNotificationsDelegate.h"
#include "kit/category/NSMutableString+AppendString.h"
#include "kit/category/NSObject+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/NSMutableSortedDictionary.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

class SmallHelpersTest : public testing_support::EnvironmentTest { };

TEST_F(SmallHelpersTest, AppendStringWithSplit)
{
    struct Case {
        std::string start, text, split, expected;
    } cases[] = {
        { "", "x", ",", "x" },
        { "a", "x", ",", "a,x" },
        { "a", "", ",", "a" },
        { "a", "x", "", "ax" },
    };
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
    d.setObject("3", "b");
    d.setObject(DataValue(), "c");
    EXPECT_EQ(d.allKeys(), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(d.objectForKey("b").asString(), "3");
    EXPECT_EQ(d.joinAllKeysBySeparator(""), "a,b");

    NSMutableSortedDictionary v;
    v.setObject("x", "1");
    v.setObject(7, "2");
    v.setObject("y", "3");
    EXPECT_EQ(v.joinAllValuesBySeparator(","), "x,,y");
    v.removeObjectForKey("2");
    EXPECT_EQ(v.count(), 2u);
    v.setDictionary(*DataItem::fromDictionary({ { "z", 1 } }));
    EXPECT_EQ(v.allKeys(), (std::vector<std::string> { "z" }));
}

TEST_F(SmallHelpersTest, AnExtraReferenceLastsUntilTheEndOfTheTurn)
{
    auto object = std::make_shared<int>(5);
    std::weak_ptr<int> watch = object;
    NSObjectORV::objRetain(object);
    EXPECT_EQ(NSObjectORV::objRetainCount(object.get()), 1);
    object.reset();
    EXPECT_FALSE(watch.expired());
    NSObjectORV::objAutoRelease(watch.lock().get());
    EXPECT_FALSE(watch.expired());
    runUntilIdle();
    EXPECT_TRUE(watch.expired());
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
    env().notificationCenter().post(kKeyboardWillShowNotification);
    EXPECT_EQ(page.shown, 1);
    EXPECT_EQ(page.hidden, 1);
}

} // namespace
