#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class PhotoPageControlViewDelegate;
class PhotoPageView;

namespace ui {
class ViewTimer;
class PageControl;
} // namespace ui

// The auto-paging picture banner (home adverts and details): one page is the
// screen's width in the golden ratio; it turns every 2.5 s, pauses while
// dragged, and reports a tapped page with its record.
class PhotoPageControlView : public ui::View, public ui::CollectionViewDelegate {
public:
    static constexpr double kPageInterval = 2.5;

    // Only the frame's origin is used.
    static std::shared_ptr<PhotoPageControlView> create(const ui::Rect& frame = {});
    PhotoPageControlView();
    ~PhotoPageControlView() override;
    std::string className() const override { return "PhotoPageControlView"; }

    // A list of page records; anything else, or an empty list, shows one blank page.
    void setupData(const DataValue& data);
    const DataItemArrayPtr& dataItems() const { return dataItems_; }
    void setDelegate(std::weak_ptr<PhotoPageControlViewDelegate> delegate) { delegate_ = std::move(delegate); }

    PhotoPageView& photoView() { return *photoView_; }
    ui::PageControl& photoPageControl() { return *photoPageControl_; }

    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    void setUp(const ui::Point& origin);
    void startTimer();
    void stopTimer();
    void nextPage();
    void syncPageControl();

    std::shared_ptr<PhotoPageView> photoView_;
    std::shared_ptr<ui::PageControl> photoPageControl_;
    DataItemArrayPtr dataItems_;
    std::shared_ptr<ui::ViewTimer> timer_;
    std::weak_ptr<PhotoPageControlViewDelegate> delegate_;
};
