#pragma once

#include <cstddef>
#include <new>

// Room in the pooled blocks the JSON reader fills with a reply's texts, for
// the reader's own records and lists: a reply's values then lie side by side
// and cost no allocation of their own. A block goes back to the pool when
// the last thing in it goes, whichever thread lets it go.
namespace DataPool {

// 8-byte aligned room in this thread's block (a large request gets a block
// of its own).
void* allocate(std::size_t size);
void deallocate(void* room) noexcept;

// For std::allocate_shared.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept { }
    static_assert(alignof(T) <= 8);
    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(DataPool::allocate(count * sizeof(T)));
    }
    void deallocate(T* room, std::size_t) noexcept { DataPool::deallocate(room); }
    template <class U> friend bool operator==(const Allocator&, const Allocator<U>&) noexcept { return true; }
};

} // namespace DataPool
