#include "platform/os/LargeBuffer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Every size a store is asked for holds exactly its count of the fill and
// takes writes throughout: below and around the 4 MB from which it takes
// huge pages, the login page's background, and beyond.
TEST(LargeBufferTest, AStoreHoldsItsCountOfTheFillAtEverySize)
{
    struct Case {
        std::size_t count;
        std::uint32_t fill;
    };
    const Case cases[] = {
        { 0, 0 },
        { 1, 7 },
        { (std::size_t(1) << 20) - 1, 0xffffffffu },
        { std::size_t(1) << 20, 0 },
        { (std::size_t(1) << 20) + 1, 0xff000000u },
        { 750 * 1462, 0 },
        { (std::size_t(2) << 20) + 3, 0x12345678u },
    };
    for (const auto& c : cases) {
        auto store = os::largeBuffer(c.count, c.fill);
        ASSERT_EQ(store.size(), c.count);
        EXPECT_EQ(std::size_t(std::count(store.begin(), store.end(), c.fill)), c.count) << c.count;
        // A value in every page, and the last, is the store's to write.
        constexpr std::size_t kPerPage = 1024;
        for (std::size_t i = 0; i < store.size(); i += kPerPage)
            store[i] = std::uint32_t(i + 1);
        if (!store.empty())
            store.back() = 0xabcdefu;
        bool kept = true;
        for (std::size_t i = 0; i + 1 < store.size(); i += kPerPage)
            kept = kept && store[i] == std::uint32_t(i + 1);
        EXPECT_TRUE(kept) << c.count;
        if (!store.empty())
            EXPECT_EQ(store.back(), 0xabcdefu);
    }
}

// The bytes in huge pages of the mapping that holds `at` (the process's
// own map, "AnonHugePages" of that area).
std::size_t hugeBytesAround(const void* at)
{
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        unsigned long long begin = 0, end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2 && line.find(':') > line.find(' ')) {
            inside = address >= begin && address < end;
            continue;
        }
        std::size_t kb = 0;
        if (inside && std::sscanf(line.c_str(), "AnonHugePages: %zu kB", &kb) == 1)
            return kb * 1024;
    }
    return 0;
}

// A store from 4 MB lies in huge pages from its first value on where the
// system gives them, so the login page's background faults a few times on
// its way to the first frame, not a thousand (its head, in the allocator's
// first page, once took small pages).
TEST(LargeBufferTest, ALargeStoreTakesHugePagesFromItsFirstValue)
{
#ifdef QM_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's allocator places large blocks its own way";
#endif
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream text;
    text << setting.rdbuf();
    if (text.str().find("[never]") != std::string::npos || text.str().empty())
        GTEST_SKIP() << "the system gives no huge pages";
    // In a child process with the allocator as it is at start-up: blocks of
    // this size are mapped on their own (blocks freed by earlier tests raise
    // that size for the rest of this process).
    EXPECT_EXIT(
        {
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);
            for (std::size_t count : { std::size_t(750 * 1462), std::size_t(750 * 1334), std::size_t(4000 * 3000) }) {
                auto store = os::largeBuffer(count);
                const std::size_t whole = (count * sizeof(std::uint32_t)) & ~(kHugePage - 1);
                const std::size_t huge = hugeBytesAround(store.data());
                if (huge < whole) {
                    std::fprintf(stderr, "%zu values: %zu of %zu bytes in huge pages\n", count, huge, whole);
                    std::_Exit(1);
                }
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
