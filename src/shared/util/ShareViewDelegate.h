#pragma once

#include <cstdint>

class ShareView;

// Told of the channel chosen on the share sheet (0 after a cancel).
class ShareViewDelegate {
public:
    virtual ~ShareViewDelegate() = default;
    virtual void shareView(ShareView& view, std::int32_t shareType) = 0;
};
