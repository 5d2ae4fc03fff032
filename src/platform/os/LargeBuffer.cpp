#include "LargeBuffer.h"

#include <algorithm>
#include <new>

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
// address room is added: the values past `count` are never written.
std::size_t roomFor(std::size_t count)
{
    const std::size_t bytes = count * sizeof(std::uint32_t);
    const std::size_t mapped = (bytes + kBlockHeader + kHugePage - 1) & ~(kHugePage - 1);
    return (mapped - kBlockHeader) / sizeof(std::uint32_t);
}

// Advises huge pages for the whole huge pages of the block [data, data +
// room) that the first `bytes` of it reach into: those it fills, and the
// last, partly filled one where the store fills at least half of it (a
// huge page there costs at most 1 MB never written, against up to 256
// faults). The first one is made at once where the block starts on its
// boundary, the allocator's header being written already.
void advise(void* data, std::size_t bytes, std::size_t room)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = start & ~(kSmallPage - 1);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    // The block's last page is the mapping's, past the allocator's count.
    const std::uintptr_t end = (start + room + kSmallPage - 1) & ~(kSmallPage - 1);
    std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (start + bytes - last >= kHugePage / 2 && last + kHugePage <= end)
        last += kHugePage;
    if (last <= first)
        return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    // A page already written keeps its huge page from coming on the first
    // fault: the allocator's header is in the first.
    if (first == begin)
        madvise(reinterpret_cast<void*>(first), kHugePage, kAdviseCollapse);
}

} // namespace

void adviseHugePages(void* data, std::size_t bytes)
{
    if (!data || bytes < 2 * kHugePage)
        return;
    advise(data, bytes, bytes);
}

std::vector<std::uint32_t> emptyLargeBuffer(std::size_t count)
{
    std::vector<std::uint32_t> buffer;
    if (count * sizeof(std::uint32_t) < kHugePage) {
        buffer.reserve(count);
        return buffer;
    }
    // Reserved but untouched: the advice comes before the first write.
    buffer.reserve(roomFor(count));
    advise(buffer.data(), count * sizeof(std::uint32_t), buffer.capacity() * sizeof(std::uint32_t));
    return buffer;
}

std::vector<std::uint32_t> largeBuffer(std::size_t count, std::uint32_t fill)
{
    std::vector<std::uint32_t> buffer = emptyLargeBuffer(count);
    buffer.assign(count, fill);
    return buffer;
}

MappedPixels::MappedPixels(std::size_t count, std::uint32_t fill)
    : count_(count)
{
    const std::size_t bytes = std::max<std::size_t>(count * sizeof(std::uint32_t), 1);
    const bool huge = bytes >= kHugePage;
    const std::size_t unit = huge ? kHugePage : kSmallPage;
    mapped_ = (bytes + unit - 1) & ~(unit - 1);
    // Room for a boundary inside, the rest given back at once.
    const std::size_t room = huge ? mapped_ + kHugePage : mapped_;
    void* reserved = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t first = huge ? (begin + kHugePage - 1) & ~(kHugePage - 1) : begin;
    if (first > begin)
        ::munmap(reserved, first - begin);
    if (begin + room > first + mapped_)
        ::munmap(reinterpret_cast<void*>(first + mapped_), begin + room - (first + mapped_));
    if (huge)
        madvise(reinterpret_cast<void*>(first), mapped_, MADV_HUGEPAGE);
    data_ = reinterpret_cast<std::uint32_t*>(first);
    // Fresh pages read as zero: only another fill is written.
    if (fill != 0)
        std::fill_n(data_, count, fill);
}

MappedPixels::~MappedPixels()
{
    if (data_)
        ::munmap(data_, mapped_);
}

} // namespace os
