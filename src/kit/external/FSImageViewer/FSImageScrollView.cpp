/*
 * Turns finished touches into either a delayed request to toggle the bars or a zoom. A first tap
 * schedules a run-loop callback, and a second tap within the delay cancels it before zooming.
 * pendingTap_ holds the scheduled call's id, with 0 for none. Zooming in is done here, while
 * zooming out is left to the FSImageView above, which knows the fitted frame to return to.
 */
#include "FSImageScrollView.h"

#include "FSImage.h"
#include "FSImageView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>

FSImageScrollView::FSImageScrollView(const ui::Rect& frame)
    : ui::ScrollView(frame)
{
    setMinimumZoomScale(1);
    setMaximumZoomScale(3);
    setBouncesZoom(true);
    setBounces(false);
    // At scale 1 the fitted picture has nothing to scroll; zoomAtPoint() turns scrolling on when
    // it zooms in and off again on the way out.
    setScrollEnabled(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setClipsToBounds(false);
    setScrollsToTop(false);
    setBackgroundColor(ui::Color::black());
    setOpaque(true);
    setAutoresizingMask(ui::AutoresizingNone);
}

FSImageScrollView::~FSImageScrollView()
{
    cancelPendingTap();
}

std::shared_ptr<FSImageScrollView> FSImageScrollView::create(const ui::Rect& frame)
{
    return std::make_shared<FSImageScrollView>(frame);
}

ui::View* FSImageScrollView::zoomView()
{
    for (auto& v : subviews()) {
        if (v->tag() == kImageViewTag)
            return v.get();
    }
    return nullptr;
}

void FSImageScrollView::cancelPendingTap()
{
    if (pendingTap_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(pendingTap_);
    pendingTap_ = 0;
}

void FSImageScrollView::touchesEnded(const ui::TouchList& touches, const ui::Event&)
{
    if (touches.empty())
        return;
    const ui::Touch& touch = *touches.front();
    if (touch.tapCount == 1) {
        cancelPendingTap();
        pendingTap_
            = os::Environment::current().runLoop().schedule(kTapDelay, os::bindWeak(this, [](FSImageScrollView& self) {
                  // Cleared before posting, so a listener sees no pending tap and a later cancel
                  // does not use a spent id.
                  self.pendingTap_ = 0;
                  os::Environment::current().notificationCenter().post(kFSImageViewerToggleBars, self.superview());
              }));
    } else if (touch.tapCount == 2) {
        cancelPendingTap();
        ui::View* target = zoomView();
        zoomAtPoint(touch.locationIn(target ? target : this));
    }
}

void FSImageScrollView::zoomAtPoint(ui::Point point)
{
    auto* page = dynamic_cast<FSImageView*>(superview());
    if (zoomScale() > 1) {
        setScrollEnabled(false);
        if (page)
            page->killScrollViewZoom();
        return;
    }
    setScrollEnabled(true);
    ui::Size own = bounds().size;
    // The visible part shrinks by 2.5: a 320 x 480 area shows 128 x 192, so a tap at (160, 240)
    // gives an origin of (96, 144). Near the left or top edge the origin stops at 0.
    ui::Size zoomed { own.width / kZoomFactor, own.height / kZoomFactor };
    ui::Rect rect { std::max(0.0, point.x - zoomed.width / 2), std::max(0.0, point.y - zoomed.height / 2), zoomed.width,
        zoomed.height };
    // Near the edge of a picture that leaves a gap beside it, the zoom moves
    // inwards so the zoomed picture does not open onto the gap.
    ui::Rect area = frame();
    double gapX = area.origin.x, gapY = area.origin.y;
    // With a 200 wide area and a 60 gap, a tap at x 30 starts from origin 0 and moves right by 60
    // / 2.5 = 24; a tap at x 170 moves from 130 back to 106.
    if (gapX > 0 && (point.x < gapX || point.x > own.width - gapX))
        rect.origin.x += point.x < own.width / 2 ? gapX / kZoomFactor : -gapX / kZoomFactor;
    if (gapY > 0 && (point.y < gapY || point.y > own.height - gapY))
        rect.origin.y += point.y < own.height / 2 ? gapY / kZoomFactor : -gapY / kZoomFactor;
    zoomToRect(rect, true);
}
