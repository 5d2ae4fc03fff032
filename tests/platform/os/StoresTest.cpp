/*
 * Checks the small persistent stores, the device services and the environment that owns them. The
 * store tests write through one object inside an inner scope, then open another on the same path,
 * so that the values compared come from disk and not from memory. The fixture tests ask the
 * fixture's environment for its device, reachability and paths. The last group builds environments
 * by hand over temporary roots with a virtual clock, to follow singletons from creation to
 * teardown and to show that nothing passes from one environment to the next.
 */
#include "platform/os/Device.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Keychain.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Reachability.h"
#include "platform/os/UserDefaults.h"
#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>
#include <functional>

using testing_support::EnvironmentTest;
using testing_support::TempDir;

TEST(UserDefaultsTest, ValuesRoundTripThroughTheFile)
{
    TempDir dir;
    std::string path = dir.path() + "/defaults";
    {
        os::UserDefaults d(path);
        // The setters take the value first and the key second. This text holds a tab, a newline, a
        // backslash and multi-byte characters, so it comes back whole only if the file format
        // keeps them apart from its own separators.
        d.setString("tab\there\nnewline \\ 中文", "text");
        // The magnitude is 2^53 + 1, the first integer a double cannot hold. Stored through a
        // double it would come back as -9007199254740992.
        d.setInteger(-9007199254740993LL, "big");
        d.setDouble(0.1, "ratio");
        d.setBool(true, "isFirstEnter");
        // The empty middle element and the tab inside the last one catch a list format that drops
        // empty parts or splits on raw tabs.
        d.setStringArray({ "a", "", "b\tc" }, "list");
    }
    os::UserDefaults d(path);
    EXPECT_EQ(d.stringForKey("text"), "tab\there\nnewline \\ 中文");
    EXPECT_EQ(d.integerForKey("big"), -9007199254740993LL);
    EXPECT_DOUBLE_EQ(d.doubleForKey("ratio"), 0.1);
    EXPECT_TRUE(d.boolForKey("isFirstEnter"));
    EXPECT_EQ(d.stringArrayForKey("list"), (std::vector<std::string> { "a", "", "b\tc" }));
    // A missing string is told apart from an empty one by nullopt, but a missing integer reads as
    // 0, the same as a stored 0.
    EXPECT_EQ(d.stringForKey("missing"), std::nullopt);
    EXPECT_EQ(d.integerForKey("missing"), 0);
}

TEST(UserDefaultsTest, ReadsConvertLikeThePhone)
{
    TempDir dir;
    os::UserDefaults d(dir.path() + "/defaults");
    // Values are stored under one type and read as another: the text YES as a bool, the text 12 as
    // an integer and the integer 3 as text.
    d.setString("YES", "yes");
    d.setString("12", "twelve");
    d.setInteger(3, "three");
    EXPECT_TRUE(d.boolForKey("yes"));
    EXPECT_EQ(d.integerForKey("twelve"), 12);
    EXPECT_EQ(d.stringForKey("three"), "3");
    EXPECT_FALSE(d.boolForKey("nothing"));
}

TEST(UserDefaultsTest, KilledWriteLosesNothingAlreadyStored)
{
    TempDir dir;
    std::string path = dir.path() + "/defaults";
    {
        os::UserDefaults d(path);
        d.setString("kept", "VersionName");
    }
    // A write killed before its rename leaves only a half temp file behind.
    {
        // The leftover shares the store's path as a prefix, so loading must open the exact path
        // and not whatever begins with it.
        std::ofstream half(path + ".tmp-AbC123");
        half << "s\tVersionName\tbro";
    }
    os::UserDefaults d(path);
    EXPECT_EQ(d.stringForKey("VersionName"), "kept");
    // Writing must still work beside the leftover. The first object is still alive when the second
    // opens the file, so the new value has to reach disk during the call and not on destruction.
    d.setString("next", "VersionName");
    os::UserDefaults again(path);
    EXPECT_EQ(again.stringForKey("VersionName"), "next");
}

TEST(UserDefaultsTest, GarbageFileReadsAsEmpty)
{
    TempDir dir;
    std::string path = dir.path() + "/defaults";
    {
        std::ofstream junk(path, std::ios::binary);
        // The length of 10 is given because the first byte is zero, and a plain literal would end
        // there as an empty string. The bytes form two lines, and neither may yield a key, not
        // even the k in the second.
        junk << std::string("\x00\xff\t\t\n?x\tk\n", 10);
    }
    os::UserDefaults d(path);
    EXPECT_TRUE(d.allKeys().empty());
}

TEST(KeychainTest, ItemsPersistInAFileOnlyTheUserCanRead)
{
    TempDir dir;
    std::string path = dir.path() + "/kc/keychain";
    {
        os::Keychain k(path);
        // The secret is 8 bytes with a zero after the third, so a C string on the way would cut it
        // to "sec". The kc folder does not exist yet and is made by the write.
        ASSERT_TRUE(k.setItem("svc", "acct", std::string("sec\0ret\n", 8)));
        // A second account under the same service is added and removed, to show that removal is
        // persisted and leaves its neighbour alone.
        k.setItem("svc", "other", "x");
        EXPECT_TRUE(k.removeItem("svc", "other"));
    }
    EXPECT_EQ(testing_support::fileMode(path), 0600u);
    EXPECT_EQ(testing_support::fileMode(dir.path() + "/kc"), 0700u);
    os::Keychain k(path);
    EXPECT_EQ(k.item("svc", "acct"), std::string("sec\0ret\n", 8));
    EXPECT_EQ(k.item("svc", "other"), std::nullopt);
}

class EnvironmentServicesTest : public EnvironmentTest { };

TEST_F(EnvironmentServicesTest, DeviceIdentityIsMadeOnceAndKept)
{
    std::string vendor = env().device().identifierForVendor();
    // 36 characters is the length of a UUID in its usual text form, 32 hex digits and 4 hyphens.
    EXPECT_EQ(vendor.size(), 36u);
    EXPECT_EQ(env().device().identifierForVendor(), vendor);
    // A separate keychain opened on the file shows that the identifier was stored there, and not
    // just remembered by the device object.
    os::Keychain reread(root() + "/Documents/Keychain/keychain.db");
    EXPECT_EQ(reread.item("os.device", "vendor"), vendor);
    EXPECT_NE(env().device().advertisingIdentifier(), vendor);
    EXPECT_EQ(env().device().carrierName(), "");
}

TEST_F(EnvironmentServicesTest, ReachabilityPostsOnlyOnChange)
{
    int posts = 0;
    auto token = env().notificationCenter().addObserver(
        os::Reachability::kReachabilityChangedNotification, nullptr, [&](const os::Notification&) { ++posts; });
    EXPECT_TRUE(env().reachability().isReachableViaWiFi());
    // WiFi is already the status, so this call posts nothing. The next two are real changes, which
    // makes the expected count 2.
    env().reachability().setStatus(os::Reachability::Status::ViaWiFi);
    env().reachability().setStatus(os::Reachability::Status::NotReachable);
    env().reachability().setStatus(os::Reachability::Status::ViaWWAN);
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(env().reachability().isReachableViaWWAN());
}

TEST_F(EnvironmentServicesTest, FoldersAreCreatedPrivate)
{
    EXPECT_EQ(testing_support::fileMode(env().paths().caches()), 0700u);
    EXPECT_EQ(testing_support::fileMode(env().paths().documents()), 0700u);
}

namespace {
// Lives in an unnamed namespace because another test file has its own type of the same name. The
// default of 0 tells a fresh instance from one that has been used.
struct Counter {
    int value = 0;
};
} // namespace

TEST(EnvironmentTestCase, SecondEnvironmentStartsEmpty)
{
    TempDir a, b;
    {
        // The first environment must end before the second is made: current() names the one alive,
        // and the two roots share no files.
        os::Environment first({ os::Paths::underRoot(a.path(), ""), std::make_shared<os::VirtualClock>() });
        first.singleton<Counter>()->value = 5;
        first.userDefaults().setString("x", "k");
        EXPECT_EQ(&os::Environment::current(), &first);
    }
    os::Environment second({ os::Paths::underRoot(b.path(), ""), std::make_shared<os::VirtualClock>() });
    EXPECT_EQ(second.singleton<Counter>()->value, 0);
    EXPECT_EQ(second.userDefaults().stringForKey("k"), std::nullopt);
    EXPECT_EQ(&os::Environment::current(), &second);
}

TEST(EnvironmentTestCase, EachTypeFindsItsOwnSingleton)
{
    TempDir dir;
    os::Environment env({ os::Paths::underRoot(dir.path(), ""), std::make_shared<os::VirtualClock>() });
    // The three types have the same layout and base and differ in type alone, so a lookup that
    // confused them would return a wrong number.
    struct First : Counter { };
    struct Second : Counter { };
    struct Third : Counter { };
    // Made, put in place and asked for again in mixed order, by the type's
    // own name object and by a copy of its index.
    env.singleton<Second>()->value = 2;
    // The outer braces build Third and the inner ones its Counter base, giving value 3.
    env.setSingleton(std::make_shared<Third>(Third { { 3 } }));
    env.singleton<First>()->value = 1;
    env.singleton<Counter>()->value = 4;
    // The type is a template argument and cannot vary in a loop, so each lookup is wrapped in a
    // function that runs after all four instances are in place.
    struct Case {
        std::function<int()> value;
        int expected;
    };
    const Case cases[] = {
        { [&] { return env.singleton<First>()->value; }, 1 },
        { [&] { return env.singleton<Second>()->value; }, 2 },
        { [&] { return env.singleton<Third>()->value; }, 3 },
        { [&] { return env.singleton<Counter>()->value; }, 4 },
        { [&] { return env.existingSingleton<Third>()->value; }, 3 },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].value(), cases[i].expected);
    }
    // Put in place again, the newer instance is the one found.
    env.setSingleton(std::make_shared<Second>(Second { { 7 } }));
    EXPECT_EQ(env.singleton<Second>()->value, 7);
    EXPECT_EQ(env.singleton<First>()->value, 1);
}

TEST(EnvironmentTestCase, SingletonsGoNewestFirstAndPendingTasksAreDropped)
{
    TempDir dir;
    std::vector<std::string> order;
    // Writes its name to the shared list when destroyed. The list is declared outside the
    // environment's scope so that it outlives the trackers.
    struct Tracker {
        std::vector<std::string>* order = nullptr;
        std::string name;
        ~Tracker()
        {
            if (order)
                order->push_back(name);
        }
    };
    struct A : Tracker { };
    struct B : Tracker { };
    bool ran = false;
    {
        os::Environment env({ os::Paths::underRoot(dir.path(), ""), std::make_shared<os::VirtualClock>() });
        // Both local pointers are declared after the environment and so are released before it.
        // The last references are then its own, and its teardown decides the order B, A.
        auto a = env.singleton<A>();
        a->order = &order, a->name = "A";
        auto b = env.singleton<B>();
        b->order = &order, b->name = "B";
        // The clock is virtual and is not advanced here, so the task is still pending when the
        // environment ends.
        env.runLoop().schedule(1.0, [&ran] { ran = true; });
    }
    EXPECT_EQ(order, (std::vector<std::string> { "B", "A" }));
    EXPECT_FALSE(ran);
}
