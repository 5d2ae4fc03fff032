#include "platform/os/LargeBuffer.h"

#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The sizes a store is asked for, with a fill: below and around the 2 MB
// from which it takes huge pages, around 4 MB, the screen's picture and the
// login page's background.
struct SizeCase {
    std::size_t count;
    std::uint32_t fill;
};
const SizeCase kSizes[] = {
    { 0, 0 },
    { 1, 7 },
    { (std::size_t(1) << 19) - 1, 0xffffffffu },
    { std::size_t(1) << 19, 0 },
    { (std::size_t(1) << 20) - 1, 0xff000000u },
    { std::size_t(1) << 20, 0x12345678u },
    { 750 * 1334, 0xffffffffu },
    { 750 * 1462, 0 },
};

// Checks that the `count` values at `values` are all `fill`, and that a value
// in every page, and the last, is the store's to write.
void expectHoldsFillAndTakesWrites(std::uint32_t* values, std::size_t count, std::uint32_t fill)
{
    EXPECT_EQ(std::size_t(std::count(values, values + count, fill)), count) << count;
    constexpr std::size_t kPerPage = 1024;
    for (std::size_t i = 0; i < count; i += kPerPage)
        values[i] = std::uint32_t(i + 1);
    if (count)
        values[count - 1] = 0xabcdefu;
    bool kept = true;
    for (std::size_t i = 0; i + 1 < count; i += kPerPage)
        kept = kept && values[i] == std::uint32_t(i + 1);
    EXPECT_TRUE(kept) << count;
    if (count)
        EXPECT_EQ(values[count - 1], 0xabcdefu) << count;
}

// Every size a store is asked for holds exactly its count of the fill and
// takes writes throughout.
TEST(LargeBufferTest, AStoreHoldsItsCountOfTheFillAtEverySize)
{
    for (const auto& c : kSizes) {
        auto store = os::largeBuffer(c.count, c.fill);
        ASSERT_EQ(store.size(), c.count);
        expectHoldsFillAndTakesWrites(store.data(), c.count, c.fill);
    }
}

// An empty store takes its count of values appended in place, at every size:
// the block advised for huge pages is the one that keeps them.
TEST(LargeBufferTest, AnEmptyStoreTakesItsCountAppendedWhereItWasMade)
{
    const std::size_t counts[] = { 0, 1, (std::size_t(1) << 19) - 1, std::size_t(1) << 19, 750 * 1334, 750 * 1462 };
    for (std::size_t count : counts) {
        std::vector<std::uint32_t> values(count);
        for (std::size_t i = 0; i < count; ++i)
            values[i] = std::uint32_t(i * 2654435761u);
        auto store = os::emptyLargeBuffer(count);
        EXPECT_TRUE(store.empty()) << count;
        ASSERT_GE(store.capacity(), count);
        const auto* made = store.data();
        // In chunks, as a copy read from a file arrives.
        for (std::size_t done = 0; done < count;) {
            const std::size_t chunk = std::min<std::size_t>(100000, count - done);
            store.insert(
                store.end(), values.begin() + std::ptrdiff_t(done), values.begin() + std::ptrdiff_t(done + chunk));
            done += chunk;
        }
        EXPECT_EQ(store.data(), made) << count << ": the store moved";
        EXPECT_TRUE(store == values) << count;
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

// Makes stores of the sizes that matter with the allocator as it is at
// start-up, where blocks of these sizes are mapped on their own, and tells
// whether each took the huge pages it should: 0 when all did.
int storesTakeHugePages()
{
    // Blocks freed before raise the size from which blocks are mapped.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    struct Case {
        std::size_t count;
        std::size_t hugeBytes;
    };
    const Case cases[] = {
        { 750 * 1334, 2 * kHugePage }, // the screen's picture: its tail fills most of a huge page
        { 750 * 1462, 2 * kHugePage }, // the login page's background: its tail stays in small pages
        { (std::size_t(1) << 19) + 3, kHugePage },
    };
    for (const auto& c : cases) {
        // Filled, and empty with a copy appended (a decoded picture read back).
        for (bool appended : { false, true }) {
            std::vector<std::uint32_t> store;
            if (appended) {
                store = os::emptyLargeBuffer(c.count);
                store.insert(store.end(), c.count, 0x01020304u);
            } else {
                store = os::largeBuffer(c.count);
            }
            const std::size_t huge = hugeBytesAround(store.data());
            if (huge < c.hugeBytes) {
                std::fprintf(stderr, "%zu values%s: %zu of %zu bytes in huge pages\n", c.count,
                    appended ? " appended" : "", huge, c.hugeBytes);
                return 1;
            }
        }
    }
    return 0;
}

bool systemGivesHugePages()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream text;
    text << setting.rdbuf();
    return !text.str().empty() && text.str().find("[never]") == std::string::npos;
}

// A mapped store holds exactly its count of the fill at every size and takes
// writes throughout; from 2 MB every whole huge page of it is a huge page,
// its first included, where the system gives them; its memory goes with it.
TEST(LargeBufferTest, AMappedStoreHoldsItsFillInHugePagesFromItsFirstValue)
{
    const bool huge = systemGivesHugePages();
    for (const auto& c : kSizes) {
        const void* at = nullptr;
        std::size_t length = 0;
        {
            os::MappedPixels store(c.count, c.fill);
            ASSERT_EQ(store.size(), c.count);
            ASSERT_NE(store.data(), nullptr);
            std::uint32_t* values = store.data();
            expectHoldsFillAndTakesWrites(values, c.count, c.fill);
            const std::size_t bytes = c.count * sizeof(std::uint32_t);
            if (huge && bytes >= kHugePage)
                EXPECT_GE(hugeBytesAround(values), bytes / kHugePage * kHugePage) << c.count;
            at = values;
            length = std::max<std::size_t>(bytes, 1);
        }
        // Gone with the store: none of its pages is mapped any more.
        std::vector<unsigned char> resident((length + 4095) / 4096);
        errno = 0;
        EXPECT_EQ(mincore(const_cast<void*>(at), length, resident.data()), -1) << c.count;
        EXPECT_EQ(errno, ENOMEM) << c.count;
    }
}

// A store from 2 MB lies in huge pages from its first value on where the
// system gives them, and in its last, partly filled one where it fills at
// least half of it: the screen's 4 MB picture faults twice on its way to the
// first frame, the login page's background a hundred times, not a thousand
// each (their heads, in the allocator's first page, once took small pages,
// and so did all of a store under 4 MB).
TEST(LargeBufferTest, ALargeStoreTakesHugePagesFromItsFirstValue)
{
#ifdef QM_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's allocator places large blocks its own way";
#endif
    if (!systemGivesHugePages())
        GTEST_SKIP() << "the system gives no huge pages";
    // In a process of its own, started afresh: the room earlier tests freed
    // would serve the stores from the heap, as it would any store asked for
    // later in the app's run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(storesTakeHugePages()), testing::ExitedWithCode(0), "");
}

} // namespace
