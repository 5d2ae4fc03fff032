#pragma once

#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <memory>

// The zoomable area of a viewer page. It holds the picture view and tells
// single taps (shown or hidden bars, 0.2 s later) from double taps (zoom at
// the tap point).
class FSImageScrollView : public ui::ScrollView {
public:
    static constexpr int kImageViewTag = 257;
    static constexpr double kTapDelay = 0.2;
    static constexpr double kZoomFactor = 2.5;

    explicit FSImageScrollView(const ui::Rect& frame = {});
    ~FSImageScrollView() override;
    static std::shared_ptr<FSImageScrollView> create(const ui::Rect& frame = {});
    std::string className() const override { return "FSImageScrollView"; }

    // The picture view (tag 257).
    ui::View* zoomView();
    // Zooms in at `point` (picture coordinates), or back out when zoomed.
    void zoomAtPoint(ui::Point point);
    bool hasPendingTap() const { return pendingTap_ != 0; }

    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void cancelPendingTap();

    std::uint64_t pendingTap_ = 0;
};
