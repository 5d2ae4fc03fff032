#pragma once

#include "DataValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// The values of a list, side by side in one block, read like a vector's.
// The block grows by realloc: a value never points into itself (see
// DataValue), so moving the block's bytes moves the values. A large block is
// then extended where it stands, or its pages remapped, instead of every
// value being copied to a new block: a list of 100,000 rows appended page by
// page moves no more of its bytes than one of 10,000.
class DataRows {
public:
    using value_type = DataValue;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = DataValue&;
    using const_reference = const DataValue&;
    using pointer = DataValue*;
    using const_pointer = const DataValue*;
    using iterator = DataValue*;
    using const_iterator = const DataValue*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    DataRows() noexcept = default;
    DataRows(const DataRows& other)
    {
        reserve(other.size_);
        try {
            for (const auto& value : other) {
                new (data_ + size_) DataValue(value);
                ++size_;
            }
        } catch (...) {
            // No destructor runs for a copy left half made.
            clear();
            std::free(data_);
            throw;
        }
    }
    DataRows(DataRows&& other) noexcept
        : data_(std::exchange(other.data_, nullptr))
        , size_(std::exchange(other.size_, 0))
        , capacity_(std::exchange(other.capacity_, 0))
    {
    }
    DataRows& operator=(DataRows other) noexcept
    {
        swap(other);
        return *this;
    }
    ~DataRows()
    {
        clear();
        std::free(data_);
    }

    size_type size() const noexcept { return size_; }
    size_type capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    DataValue* data() noexcept { return data_; }
    const DataValue* data() const noexcept { return data_; }
    DataValue& operator[](size_type index) noexcept { return data_[index]; }
    const DataValue& operator[](size_type index) const noexcept { return data_[index]; }
    DataValue& front() noexcept { return data_[0]; }
    const DataValue& front() const noexcept { return data_[0]; }
    DataValue& back() noexcept { return data_[size_ - 1]; }
    const DataValue& back() const noexcept { return data_[size_ - 1]; }

    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    // Room for `count` values in all, the block moved as bytes when it grows.
    void reserve(size_type count)
    {
        if (count <= capacity_)
            return;
        if (count > std::size_t(-1) / sizeof(DataValue))
            throw std::bad_alloc();
        void* grown = std::realloc(static_cast<void*>(data_), count * sizeof(DataValue));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<DataValue*>(grown);
        capacity_ = count;
    }

    // Kept small enough to be inlined into loops that made room first; the
    // growth is out of line.
    void push_back(const DataValue& value)
    {
        if (size_ == capacity_) [[unlikely]]
            return pushBackGrowing(DataValue(value));
        new (data_ + size_) DataValue(value);
        ++size_;
    }
    void push_back(DataValue&& value)
    {
        if (size_ == capacity_) [[unlikely]]
            return pushBackGrowing(std::move(value));
        new (data_ + size_) DataValue(std::move(value));
        ++size_;
    }
    template <class... Args> DataValue& emplace_back(Args&&... args)
    {
        if (size_ == capacity_) {
            DataValue made(std::forward<Args>(args)...);
            growForOneMore();
            new (data_ + size_) DataValue(std::move(made));
        } else {
            new (data_ + size_) DataValue(std::forward<Args>(args)...);
        }
        return data_[size_++];
    }

    iterator insert(const_iterator position, DataValue value)
    {
        size_type at = offsetOf(position);
        if (size_ == capacity_)
            growForOneMore();
        openGap(at, 1);
        new (data_ + at) DataValue(std::move(value));
        return data_ + at;
    }
    // The values of [first, last), which must not be this list's own.
    template <class It> iterator insert(const_iterator position, It first, It last)
    {
        size_type at = offsetOf(position);
        auto count = static_cast<size_type>(std::distance(first, last));
        if (count == 0)
            return data_ + at;
        if (size_ + count > capacity_)
            reserve(std::max(size_ + count, capacity_ * 2));
        openGap(at, count);
        size_type made = 0;
        try {
            for (; first != last; ++first, ++made)
                new (data_ + at + made) DataValue(*first);
        } catch (...) {
            std::destroy_n(data_ + at, made);
            closeGap(at, count);
            throw;
        }
        return data_ + at;
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        size_type at = offsetOf(first);
        size_type count = offsetOf(last) - at;
        std::destroy_n(data_ + at, count);
        closeGap(at, count);
        return data_ + at;
    }
    // Removes every value for which the test holds, in one pass; the others
    // keep their order. Returns how many. `ahead(index)` runs before each
    // value is tested (a pass asks for rows further on there).
    //
    // A value that goes is let go as it is passed, while what it holds is
    // at hand: left in place, it would only go when a later value takes its
    // place, up to half the list later, and a long list's records would by
    // then be out of cache.
    template <class Test, class Ahead> size_type eraseIf(Test&& test, Ahead&& ahead)
    {
        size_type kept = 0;
        for (size_type i = 0; i < size_; ++i) {
            ahead(i);
            if (test(std::as_const(data_[i]))) {
                DataValue gone(std::move(data_[i]));
                if ((i - kept + 1) % kMergeEvery == 0)
                    mergeFreedBlocks();
                continue;
            }
            if (kept != i)
                data_[kept] = std::move(data_[i]);
            ++kept;
        }
        size_type removed = size_ - kept;
        erase(begin() + kept, end());
        return removed;
    }
    template <class Test> size_type eraseIf(Test&& test)
    {
        return eraseIf(std::forward<Test>(test), [](size_type) {});
    }
    void clear() noexcept
    {
        // Emptied before the values go: letting a record go may reach this
        // list again.
        size_type count = std::exchange(size_, 0);
        for (size_type i = 0; i < count; ++i) {
            std::destroy_at(data_ + i);
            if ((i + 1) % kMergeEvery == 0)
                mergeFreedBlocks();
        }
    }
    void swap(DataRows& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    static_assert(std::is_nothrow_move_constructible_v<DataValue>);

    // The C library's allocator keeps the small blocks freed one after
    // another aside, unmerged, and merges them all at its next large
    // request; after a long run of rows let go, that merge would meet every
    // block again long out of cache (half the time of removing 50,000
    // rows). A large block asked for and given back every few hundred rows
    // has them merged while they are still at hand. Elsewhere it is one
    // request and one free.
    static constexpr size_type kMergeEvery = 256;
    static void mergeFreedBlocks() noexcept
    {
        void* volatile room = std::malloc(4096);
        std::free(room);
    }
    static_assert(alignof(DataValue) <= alignof(std::max_align_t));

    size_type offsetOf(const_iterator position) const noexcept { return static_cast<size_type>(position - data_); }
    void growForOneMore() { reserve(capacity_ ? capacity_ * 2 : 4); }
    // The value is taken out first: it may be one of this list's own, which
    // the block's move would leave behind.
    [[gnu::noinline]] void pushBackGrowing(DataValue&& value)
    {
        DataValue taken(std::move(value));
        growForOneMore();
        new (data_ + size_) DataValue(std::move(taken));
        ++size_;
    }
    // Moves the values from `at` on `count` places up (room is there).
    void openGap(size_type at, size_type count) noexcept
    {
        std::memmove(static_cast<void*>(data_ + at + count), static_cast<const void*>(data_ + at),
            (size_ - at) * sizeof(DataValue));
        size_ += count;
    }
    // Moves the values after the `count` places at `at` down over them.
    void closeGap(size_type at, size_type count) noexcept
    {
        // An empty list has no block yet, and memmove may not be handed a
        // null pointer even to move nothing.
        if (count == 0)
            return;
        std::memmove(static_cast<void*>(data_ + at), static_cast<const void*>(data_ + at + count),
            (size_ - at - count) * sizeof(DataValue));
        size_ -= count;
    }

    DataValue* data_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;
};
