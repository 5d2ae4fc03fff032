#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class StudentPageControl;

namespace ui {
class ViewTimer;
class ImageView;
} // namespace ui

// A paged picture carousel of news and activity records ("id", "title",
// "imgUrl") that turns by itself every 2.5 s, wrapping from the last page to
// the first; a drag holds the paging until 2.5 s after it ends. With titles
// shown a tap opens the tapped record's news; with `hiddenBottom` on there
// are no titles and a tap opens the photo viewer at that picture.
class StudentNewsListHeadView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kPageInterval = 2.5;
    static constexpr int kPageTagBase = 10000;

    // Builds the carousel with one placeholder page and starts its paging.
    static std::shared_ptr<StudentNewsListHeadView> initWithFrame(const ui::Rect& frame);
    explicit StudentNewsListHeadView(const ui::Rect& frame);
    ~StudentNewsListHeadView() override;
    std::string className() const override { return "StudentNewsListHeadView"; }

    // Replaces every page (the placeholder too) by one page a record.
    void setDataItemArr(const DataItemArrayPtr& items);
    const DataItemArrayPtr& dataItemArr() const { return dataItemArr_; }
    // Set before the records: no titles, no shaded band, taps open the viewer.
    void setHiddenBottom(bool hidden);
    bool hiddenBottom() const { return hiddenBottom_; }

    void setupTimer();
    void stopTimer();
    void runTimePage();
    void pageControlAction();
    void tapAction(int tag);

    int currentPage() const { return currentPage_; }
    bool isPaging() const { return timer_ != nullptr; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<StudentPageControl>& pageControl() const { return pageControl_; }

    // ui::ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

private:
    void setUp();
    void createImageViewWithIndex(int index, const DataItemPtr& item);
    void removePages();

    DataItemArrayPtr dataItemArr_;
    bool hiddenBottom_ = false;
    int currentPage_ = 0;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> bottomView_;
    std::shared_ptr<StudentPageControl> pageControl_;
    std::shared_ptr<ui::ViewTimer> timer_;
};
