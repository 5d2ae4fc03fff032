#include "platform/os/MemoryReturn.h"
#include "platform/os/RunLoop.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

using os::MemoryReturn;

// Only a burst arms the trim, and it runs once the burst has been quiet for
// the settle time, once per burst.
TEST(MemoryReturnTest, TrimsOnceAfterABurstHasSettled)
{
    MemoryReturn memory;
    memory.noteWork(MemoryReturn::kBurstWork - 1, 10.0);
    EXPECT_FALSE(memory.pending()) << "everyday work is no burst";
    EXPECT_LT(memory.settle(100.0), 0);
    EXPECT_EQ(memory.trimsForTesting(), 0u);

    memory.noteWork(1, 10.5);
    ASSERT_TRUE(memory.pending());
    EXPECT_DOUBLE_EQ(memory.settle(11.0), MemoryReturn::kSettleSeconds - 0.5) << "still busy a moment ago";
    EXPECT_EQ(memory.trimsForTesting(), 0u);
    memory.noteWork(10, 11.2);
    EXPECT_DOUBLE_EQ(memory.settle(11.2), MemoryReturn::kSettleSeconds) << "more work puts the trim off";
    EXPECT_LT(memory.settle(11.2 + MemoryReturn::kSettleSeconds), 0);
    EXPECT_EQ(memory.trimsForTesting(), 1u);
    EXPECT_FALSE(memory.pending());
    EXPECT_LT(memory.settle(50.0), 0);
    EXPECT_EQ(memory.trimsForTesting(), 1u) << "once per burst";
}

class RunLoopMemoryTest : public testing_support::EnvironmentTest { };

// The loop counts what it runs; a burst of posts arms the trim, and the
// loop's settling hands the memory back.
TEST_F(RunLoopMemoryTest, ABurstOfPostsArmsTheTrim)
{
    auto& loop = os::Environment::current().runLoop();
    int ran = 0;
    for (std::size_t i = 0; i < MemoryReturn::kBurstWork; ++i)
        loop.post([&ran] { ++ran; });
    loop.runUntilIdle();
    EXPECT_EQ(ran, int(MemoryReturn::kBurstWork));
    EXPECT_TRUE(loop.memoryReturn().pending());
    EXPECT_GT(loop.settleMemory(), 0) << "not before the burst has been quiet a while";
    EXPECT_EQ(loop.memoryReturn().trimsForTesting(), 0u);
}

} // namespace
