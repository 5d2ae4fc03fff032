#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

// A pixel store of `count` values, each `fill`, whose memory the kernel backs
// with huge pages where it can. A camera still is 48 MB: in small pages its
// first writes fault twelve thousand times, which costs more than decoding
// it, and the login page's 4 MB background a thousand times on the way to
// the first frame. Stores under 2 MB are made as usual.
std::vector<std::uint32_t> largeBuffer(std::size_t count, std::uint32_t fill = 0);

// An empty store with room for `count` values, backed as `largeBuffer`'s, for
// a caller that appends the values itself: a copy written once, with no fill
// before it.
std::vector<std::uint32_t> emptyLargeBuffer(std::size_t count);

// Asks the kernel to back the whole huge pages inside a block of `bytes` at
// `data` with huge pages, for memory not yet written (advice given after the
// first write leaves the pages already there as they are). Blocks under 4 MB
// are left alone.
void adviseHugePages(void* data, std::size_t bytes);

// A pixel store of `count` values, each `fill`, in memory mapped for it
// alone: placed on a huge-page boundary and advised before its first write,
// so every whole huge page of it comes with one fault, its first one
// included. (A vector's first huge page holds the allocator's header,
// written before any advice, and takes huge pages only through a collapse,
// which waits for every processor to empty its page lists: 1 to 4 ms where
// `largeBuffer` costs 0.4 ms.) For a store that need not be a vector, such
// as the offscreen screen's picture. Stores under 2 MB take small pages.
class MappedPixels {
public:
    explicit MappedPixels(std::size_t count, std::uint32_t fill = 0);
    ~MappedPixels();
    MappedPixels(const MappedPixels&) = delete;
    MappedPixels& operator=(const MappedPixels&) = delete;

    std::uint32_t* data() { return data_; }
    const std::uint32_t* data() const { return data_; }
    std::size_t size() const { return count_; }

private:
    std::uint32_t* data_ = nullptr;
    std::size_t count_ = 0;
    std::size_t mapped_ = 0;
};

} // namespace os
