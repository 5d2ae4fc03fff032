#include "LargeBuffer.h"

#include <sys/mman.h>

namespace os {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kSmallPage = 4096;
// What the allocator adds to a block it maps on its own: its header, with
// the block rounded up to whole pages.
constexpr std::size_t kBlockHeader = 32;
// Makes a range of pages one huge page now, those already written included
// (Linux 6.1; older systems refuse it and the pages stay as they are).
constexpr int kAdviseCollapse = 25;

// The count of values to reserve for `count` so that the allocator maps
// the block as a whole number of huge pages: the system places a mapping of
// that length on a huge-page boundary, so the store's first bytes can take
// a huge page too (otherwise up to 2 MB of it is faulted page by page). Only
// address room is added: the values past `count` are never touched.
std::size_t roomFor(std::size_t count)
{
    const std::size_t bytes = count * sizeof(std::uint32_t);
    const std::size_t mapped = (bytes + kBlockHeader + kHugePage - 1) & ~(kHugePage - 1);
    return (mapped - kBlockHeader) / sizeof(std::uint32_t);
}

} // namespace

void adviseHugePages(void* data, std::size_t bytes)
{
    if (!data || bytes < 2 * kHugePage)
        return;
    // From the page the block starts in: a block mapped on a huge-page
    // boundary keeps only the allocator's header before its first value.
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(kSmallPage - 1);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (last <= first)
        return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    // The allocator has written its header into the first page already, and
    // a written page keeps its huge page from coming on the first fault:
    // that one is made now, the others come as the values are written.
    if (first == begin)
        madvise(reinterpret_cast<void*>(first), kHugePage, kAdviseCollapse);
}

std::vector<std::uint32_t> largeBuffer(std::size_t count, std::uint32_t fill)
{
    std::vector<std::uint32_t> buffer;
    if (count * sizeof(std::uint32_t) < 2 * kHugePage) {
        buffer.assign(count, fill);
        return buffer;
    }
    // Reserved but untouched: the advice comes before the first write.
    buffer.reserve(roomFor(count));
    adviseHugePages(buffer.data(), count * sizeof(std::uint32_t));
    buffer.assign(count, fill);
    return buffer;
}

} // namespace os
