#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

// A pixel store of `count` values, each `fill`, whose memory the kernel backs
// with huge pages where it can. A camera still is 48 MB: in small pages its
// first writes fault twelve thousand times, which costs more than decoding
// it, and the login page's 4 MB background a thousand times on the way to
// the first frame. Stores under 4 MB are made as usual.
std::vector<std::uint32_t> largeBuffer(std::size_t count, std::uint32_t fill = 0);

} // namespace os
