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

} // namespace os
