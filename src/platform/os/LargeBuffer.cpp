#include "LargeBuffer.h"

#include <sys/mman.h>

namespace os {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

void adviseHugePages(void* data, std::size_t bytes)
{
    if (!data || bytes < 2 * kHugePage)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::vector<std::uint32_t> largeBuffer(std::size_t count, std::uint32_t fill)
{
    std::vector<std::uint32_t> buffer;
    // Reserved but untouched: the advice comes before the first write.
    buffer.reserve(count);
    adviseHugePages(buffer.data(), count * sizeof(std::uint32_t));
    buffer.assign(count, fill);
    return buffer;
}

} // namespace os
