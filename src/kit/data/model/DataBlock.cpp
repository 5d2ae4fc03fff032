#include "DataBlock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace DataBlock {

namespace {

// In front of every block: how it was made and the room it has. A
// multiple of sixteen bytes, so the block after it is aligned as malloc
// aligns.
struct Head {
    // The length of the block's own mapping, head included; 0 for a block
    // on the heap.
    std::size_t mapped;
    std::size_t room;
    // The pages of a mapping a document holds, counted in `held` below.
    std::size_t held;
    std::size_t unused;
};
static_assert(sizeof(Head) % 16 == 0);

// The pages of mappings that documents hold (see heldBytes).
std::atomic<std::size_t> held { 0 };

void letGoHeld(Head* head)
{
    held.fetch_sub(std::exchange(head->held, 0), std::memory_order_relaxed);
}

// Past what a document uses, a tail up to this size stays with it as it is:
// handing its pages back costs a call to the system on every reply, and a
// tail seldom holds pages some earlier, larger reply wrote.
constexpr std::size_t kKeptTailMost = 1u << 20;

// Mappings from this size up are asked to use huge pages.
constexpr std::size_t kHugePagesFrom = 4u << 20;

// A kept block far larger than a reply needs is let go rather than held on
// for ordinary replies after one very large one.
constexpr std::size_t kOversizedFrom = 16u << 20;

std::array<std::atomic<void*>, 2> kept {};

std::atomic<void*>& keptOf(Kind kind)
{
    return kept[static_cast<std::size_t>(kind)];
}

Head* headOf(const void* block)
{
    return static_cast<Head*>(const_cast<void*>(block)) - 1;
}

std::size_t pageSize()
{
    static const std::size_t page = [] {
        long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::size_t>(size) : std::size_t { 4096 };
    }();
    return page;
}

// `bytes` and the head, up to whole pages; 0 when that does not fit.
std::size_t mappingFor(std::size_t bytes)
{
    std::size_t page = pageSize();
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return 0;
    return (bytes + sizeof(Head) + page - 1) / page * page;
}

void* mapped(std::size_t bytes)
{
    std::size_t length = mappingFor(bytes);
    if (!length)
        return nullptr;
    void* at = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    // The advice comes before the first write, and covers the whole
    // mapping: advice on part of it would split it into areas of two kinds,
    // and the system grows a mapping in place (mremap) only when it is one
    // area. Only its 2 MB-aligned stretches get huge pages either way.
    if (length >= kHugePagesFrom)
        ::madvise(at, length, MADV_HUGEPAGE);
    auto* head = static_cast<Head*>(at);
    *head = { length, length - sizeof(Head), 0, 0 };
    return head + 1;
}

// The mapping grown to hold `bytes`; its pages, written or not, go with it.
void* remapped(Head* head, std::size_t bytes)
{
    std::size_t length = mappingFor(bytes);
    if (!length)
        return nullptr;
    letGoHeld(head);
    void* at = ::mremap(head, head->mapped, length, MREMAP_MAYMOVE);
    if (at == MAP_FAILED)
        return nullptr;
    auto* moved = static_cast<Head*>(at);
    *moved = { length, length - sizeof(Head), 0, 0 };
    return moved + 1;
}

void unmap(Head* head)
{
    letGoHeld(head);
    ::munmap(head, head->mapped);
}

} // namespace

void* take(Kind kind, std::size_t bytes) noexcept
{
    if (bytes + sizeof(Head) < kMappedFrom) {
        auto* head = static_cast<Head*>(std::malloc(bytes + sizeof(Head)));
        if (!head)
            return nullptr;
        *head = { 0, bytes, 0, 0 };
        return head + 1;
    }
    if (void* block = keptOf(kind).exchange(nullptr, std::memory_order_acq_rel)) {
        Head* head = headOf(block);
        if (head->room >= bytes && !(head->room >= kOversizedFrom && head->room / 4 > bytes))
            return block;
        if (head->room < bytes) {
            if (void* grown = remapped(head, bytes))
                return grown;
        }
        unmap(head);
    }
    return mapped(bytes);
}

void* grow(Kind kind, void* block, std::size_t kept, std::size_t bytes) noexcept
{
    Head* head = headOf(block);
    if (head->room >= bytes)
        return block;
    if (head->mapped) {
        if (void* moved = remapped(head, bytes))
            return moved;
        // Should the system decline to grow the mapping where it is, a new
        // one takes what is kept.
        void* larger = mapped(bytes);
        if (!larger)
            return nullptr;
        std::memcpy(larger, block, std::min(kept, head->room));
        unmap(head);
        return larger;
    }
    // Only what is kept is copied (realloc would copy the whole block, most
    // of it maybe never written).
    void* larger = take(kind, bytes);
    if (!larger)
        return nullptr;
    std::memcpy(larger, block, std::min(kept, head->room));
    give(kind, block);
    return larger;
}

void* cut(void* block, std::size_t bytes) noexcept
{
    Head* head = headOf(block);
    if (head->mapped) {
        // The block stays as large as it is, to be written again; the pages
        // past what is used, written by some earlier reply or not, are
        // handed back when they are more than a short tail.
        std::size_t page = pageSize();
        auto from = (reinterpret_cast<std::uintptr_t>(block) + bytes + page - 1) / page * page;
        auto end = reinterpret_cast<std::uintptr_t>(head) + head->mapped;
        if (from + kKeptTailMost < end)
            ::madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
        letGoHeld(head);
        head->held = std::min<std::size_t>(from - reinterpret_cast<std::uintptr_t>(head), head->mapped);
        held.fetch_add(head->held, std::memory_order_relaxed);
        return block;
    }
    if (bytes >= head->room)
        return block;
    // Should the allocator decline, the larger block serves as well.
    auto* smaller = static_cast<Head*>(std::realloc(head, bytes + sizeof(Head)));
    if (!smaller)
        return block;
    smaller->room = bytes;
    return smaller + 1;
}

void give(Kind kind, void* block) noexcept
{
    if (!block)
        return;
    Head* head = headOf(block);
    if (!head->mapped) {
        std::free(head);
        return;
    }
    // A block kept for the next reply is idle: no document holds it.
    letGoHeld(head);
    void* none = nullptr;
    if (!keptOf(kind).compare_exchange_strong(none, block, std::memory_order_acq_rel))
        unmap(head);
}

std::size_t heldBytes() noexcept
{
    return held.load(std::memory_order_relaxed);
}

std::size_t room(const void* block) noexcept
{
    return headOf(block)->room;
}

} // namespace DataBlock
