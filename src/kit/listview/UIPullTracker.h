#pragma once

#include <memory>

class UIPullViewEventDelegate;

namespace ui {
class ScrollView;
class View;
} // namespace ui

// The drag following shared by the pull list and the pull scroll view: the
// two pull views, the state of the drag and the load it starts.
class UIPullTracker {
public:
    explicit UIPullTracker(ui::ScrollView& scrollView)
        : scrollView_(scrollView)
    {
    }

    void setPullHeaderView(const std::shared_ptr<ui::View>& view);
    void setPullFooterView(const std::shared_ptr<ui::View>& view);
    void resetPullStatus();
    void setStatusPullDown();
    // Ends a load and takes both views away.
    void stop();

    void willBeginDragging();
    void didScroll();
    void didEndDragging();

    bool isLoading() const { return isLoading_; }
    bool isDraging() const { return isDraging_; }
    bool isPullDown() const { return isPullDown_; }
    bool isPrepared() const { return isPrepared_; }
    const std::shared_ptr<ui::View>& pullDownView() const { return pullDownView_; }
    const std::shared_ptr<ui::View>& pullUpView() const { return pullUpView_; }
    double pullDownViewHeight() const { return pullDownViewHeight_; }

    // Content height − (offset y + the smaller of bounds height and content height).
    double getOffsetFromBottom() const;
    // Bounds height − the smaller of bounds height and content height.
    double getVisibleHeightDiffWithBoundsHeight() const;

private:
    static UIPullViewEventDelegate* events(const std::shared_ptr<ui::View>& view);
    void attach(std::shared_ptr<ui::View>& slot, double& height, const std::shared_ptr<ui::View>& view, bool header);
    void startLoad(bool down);

    ui::ScrollView& scrollView_;
    bool isLoading_ = false;
    bool isDraging_ = false;
    bool isPullDown_ = false;
    bool isPrepared_ = false;
    std::shared_ptr<ui::View> pullDownView_;
    std::shared_ptr<ui::View> pullUpView_;
    double pullDownViewHeight_ = 0;
    double pullUpViewHeight_ = 0;
};
