#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

// A pixel store of `count` values, each `fill`, whose memory the kernel backs
// with huge pages where it can. A camera still is 48 MB: in small pages its
// first writes fault twelve thousand times, which costs more than decoding
// it. Small stores are made as usual.
std::vector<std::uint32_t> largeBuffer(std::size_t count, std::uint32_t fill = 0);

} // namespace os
