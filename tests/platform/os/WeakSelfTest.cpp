/*
 * Checks callbacks and references that an object makes to itself without prolonging its life, and
 * the strong counterpart that does, then the guard on objects bound to the main thread.
 */
#include "platform/os/WeakSelf.h"
#include "platform/os/MainThread.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <type_traits>

namespace {

// The weak reference inside the base is filled in when a shared_ptr takes ownership, which is what
// the helpers rely on.
struct Counter : std::enable_shared_from_this<Counter> {
    int calls = 0;
    std::string last;
    void bump() { ++calls; }
    void take(const std::string& text) { last = text; }
};

TEST(WeakSelfTest, CallbacksRunWhileTheObjectLivesAndNeverAfter)
{
    auto counter = std::make_shared<Counter>();
    std::function<void()> byMember = os::bindWeak(counter.get(), &Counter::bump);
    std::function<void(const std::string&)> withArgument = os::bindWeak(counter.get(), &Counter::take);
    std::function<void(int)> byLambda = os::bindWeak(counter.get(), [](Counter& c, int by) { c.calls += by; });

    byMember();
    withArgument("hello");
    byLambda(10);
    // One call from bump and 10 from the lambda make 11.
    EXPECT_EQ(counter->calls, 11);
    EXPECT_EQ(counter->last, "hello");
    EXPECT_EQ(os::weakSelf(counter.get()).lock(), counter);

    // The callbacks do not keep it alive and do nothing once it is gone.
    std::weak_ptr<Counter> watch = counter;
    counter.reset();
    EXPECT_TRUE(watch.expired());
    // Nothing is left to inspect, so these calls pass by returning without touching the destroyed
    // object.
    byMember();
    withArgument("late");
    byLambda(1);
}

TEST(WeakSelfTest, BeforeAnOwnerTheReferenceIsEmpty)
{
    Counter onStack;
    EXPECT_TRUE(os::weakSelf(&onStack).expired());
    // The object is alive, but no shared_ptr owns it, so the bound call finds an empty reference
    // and is skipped.
    os::bindWeak(&onStack, &Counter::bump)();
    EXPECT_EQ(onStack.calls, 0);
}

// A page reaches enable_shared_from_this through its base, as views and
// controllers do through the responder.
struct SelfOwnerBase : std::enable_shared_from_this<SelfOwnerBase> {
    virtual ~SelfOwnerBase() = default;
};
struct SelfOwnerPage : SelfOwnerBase { };

TEST(WeakSelfTest, SharedSelfIsTheOwnClassAndKeepsTheObjectAlive)
{
    auto owner = std::make_shared<SelfOwnerPage>();
    SelfOwnerPage* page = owner.get();
    // shared_from_this alone would give a pointer to SelfOwnerBase. The helper has to give back
    // the type it was called with.
    static_assert(std::is_same_v<decltype(os::sharedSelf(page)), std::shared_ptr<SelfOwnerPage>>);
    static_assert(std::is_same_v<decltype(os::weakSelf(page)), std::weak_ptr<SelfOwnerPage>>);
    std::shared_ptr<SelfOwnerPage> strong = os::sharedSelf(page);
    EXPECT_EQ(strong, owner);

    std::weak_ptr<SelfOwnerPage> watch = owner;
    // Only the pointer from sharedSelf now holds the object.
    owner.reset();
    EXPECT_FALSE(watch.expired());
    strong.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(WeakSelfTest, SharedSelfBeforeAnOwnerFailsAsSharedFromThisDoes)
{
    SelfOwnerPage onStack;
    EXPECT_THROW(os::sharedSelf(&onStack), std::bad_weak_ptr);
}

class MainThreadTest : public testing_support::EnvironmentTest { };

TEST_F(MainThreadTest, TheMainThreadPassesAnotherStopsADebugBuild)
{
    os::checkMainThread("test");
    // This style runs the statement in a freshly started process, which suits a test that creates
    // threads. In a build with NDEBUG the macro merely runs the statement and expects no death.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(
        {
            std::thread worker([] { os::checkMainThread("worker"); });
            worker.join();
        },
        "main-thread object used from another thread");
}

} // namespace
