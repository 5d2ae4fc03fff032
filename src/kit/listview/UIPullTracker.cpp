/*
 * Follows a scroll view's drags and turns a long enough pull into a load. willBeginDragging opens
 * a drag, didScroll shows the view on the pulled side and reports progress to it, and
 * didEndDragging hides that view or starts a load. While isLoading_ is set, didScroll only fits
 * the content inset to the offset, until resetPullStatus or stop clears the flag. isPullDown_
 * tells which side the load belongs to.
 */
#include "kit/listview/UIPullTracker.h"

#include "kit/listview/UIPullViewEventDelegate.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kResetSeconds = 0.3;
}

// Gives null for an empty slot and for a view that does not adopt the delegate, so callers test
// the result before use.
UIPullViewEventDelegate* UIPullTracker::events(const std::shared_ptr<ui::View>& view)
{
    return dynamic_cast<UIPullViewEventDelegate*>(view.get());
}

double UIPullTracker::getOffsetFromBottom() const
{
    // Content 1000 in bounds 400 gives 0 at offset 600 and -50 at offset 650: a pull past the end
    // is negative.
    double content = scrollView_.contentSize().height;
    return content - (scrollView_.contentOffset().y + std::min(scrollView_.bounds().height(), content));
}

double UIPullTracker::getVisibleHeightDiffWithBoundsHeight() const
{
    double bounds = scrollView_.bounds().height();
    return bounds - std::min(bounds, scrollView_.contentSize().height);
}

void UIPullTracker::attach(
    std::shared_ptr<ui::View>& slot, double& height, const std::shared_ptr<ui::View>& view, bool header)
{
    // The side that is loading keeps its view, because the end of the load is still reported to
    // that slot.
    if (isLoading_ && isPullDown_ == header)
        return;
    if (view == slot)
        return;
    if (slot)
        slot->removeFromSuperview();
    slot = view;
    // Zeroed first, so clearing the slot or attaching a view without the delegate leaves no old
    // height behind.
    height = 0;
    if (!view)
        return;
    if (auto* e = events(view))
        height = e->getHeightForPullView(scrollView_);
    view->removeFromSuperview();
    double width = scrollView_.frame().width();
    if (header) {
        // Sits just above the content: a height of 60 puts it at y -60, in sight only at negative
        // offsets.
        view->setFrame({ 0, -height, width, height });
        view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleBottomMargin);
    } else {
        // Short content puts the footer below the frame, not below the content: content 300 in
        // frame 400 gives top 400.
        double top = std::max(scrollView_.contentSize().height, scrollView_.frame().height());
        view->setFrame({ 0, top, width, height });
        view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    }
    view->setHidden(true);
    scrollView_.addSubview(view);
}

void UIPullTracker::setPullHeaderView(const std::shared_ptr<ui::View>& view)
{
    attach(pullDownView_, pullDownViewHeight_, view, true);
}

void UIPullTracker::setPullFooterView(const std::shared_ptr<ui::View>& view)
{
    attach(pullUpView_, pullUpViewHeight_, view, false);
}

void UIPullTracker::willBeginDragging()
{
    if (isLoading_ || (!pullDownView_ && !pullUpView_))
        return;
    isDraging_ = true;
    isPrepared_ = false;
    // A first guess from the starting offset; startLoad sets the side again from where the drag
    // ends.
    isPullDown_ = scrollView_.contentOffset().y < 0;
}

void UIPullTracker::didScroll()
{
    double y = scrollView_.contentOffset().y;
    double content = scrollView_.contentSize().height;
    if (isLoading_) {
        ui::EdgeInsets inset = scrollView_.contentInset();
        if (isPullDown_) {
            // With height 60, offset -30 gives inset 30, -100 gives 60, and any offset from 0 up
            // gives 0.
            inset.top = std::min(std::max(-y, 0.0), pullDownViewHeight_);
        } else {
            double pulled = std::min(std::max(-getOffsetFromBottom(), 0.0), pullUpViewHeight_);
            // The footer of short content starts at the frame's end, so the gap is added. Content
            // 300, bounds and frame 400, offset 20: pulled is 20 and the inset 20 + 100 = 120.
            inset.bottom = pulled == 0 ? 0 : pulled + getVisibleHeightDiffWithBoundsHeight();
        }
        scrollView_.setContentInset(inset);
        return;
    }
    if (!isDraging_)
        return;
    double visible = std::min(content, scrollView_.frame().height());
    if (y < 0 && pullDownView_) {
        pullDownView_->setHidden(false);
        if (pullUpView_)
            pullUpView_->setHidden(true);
        // isPrepared_ makes the prepare call once per crossing and is cleared when the pull
        // shrinks. With height 60, offset -45 reports 0.75 and -60 prepares. A height of 0 always
        // lands here, so the division below never sees it.
        if (y <= -pullDownViewHeight_) {
            if (!isPrepared_) {
                isPrepared_ = true;
                if (auto* e = events(pullDownView_))
                    e->onPrepareReleaseForPullView(scrollView_);
            }
        } else {
            isPrepared_ = false;
            if (auto* e = events(pullDownView_))
                e->onPullDownRotation(scrollView_, std::min(1.0, std::fabs(y) / pullDownViewHeight_));
        }
    } else if (y > content - visible && pullUpView_) {
        pullUpView_->setHidden(false);
        if (pullDownView_)
            pullDownView_->setHidden(true);
        // Strictly greater, unlike the header: content 1000, frame 400 and height 50 still report
        // progress 1 at offset 650 and prepare just beyond it.
        if (y > content - visible + pullUpViewHeight_) {
            if (!isPrepared_) {
                isPrepared_ = true;
                if (auto* e = events(pullUpView_))
                    e->onPrepareReleaseForPullView(scrollView_);
            }
        } else {
            isPrepared_ = false;
            if (auto* e = events(pullUpView_))
                e->onPullDownRotation(scrollView_, std::min(1.0, std::fabs(visible + y - content) / pullUpViewHeight_));
        }
    } else {
        isPrepared_ = false;
        if (pullDownView_)
            pullDownView_->setHidden(true);
        if (pullUpView_)
            pullUpView_->setHidden(true);
    }
}

void UIPullTracker::didEndDragging()
{
    if (isLoading_)
        return;
    isDraging_ = false;
    double y = scrollView_.contentOffset().y;
    double content = scrollView_.contentSize().height;
    double visible = std::min(content, scrollView_.frame().height());
    if (y < 0 && pullDownView_) {
        // Measured afresh with the limits of didScroll, so letting go loads at the same point
        // where the prepare call was made.
        if (y <= -pullDownViewHeight_) {
            startLoad(true);
        } else {
            pullDownView_->setHidden(true);
            isPrepared_ = false;
        }
    } else if (y > content - visible && pullUpView_) {
        if (y > content - visible + pullUpViewHeight_)
            startLoad(false);
        else
            pullUpView_->setHidden(true);
    }
}

void UIPullTracker::startLoad(bool down)
{
    isPullDown_ = down;
    // Set before the delegate is told, so a resetPullStatus made from inside that call is not
    // turned away.
    isLoading_ = true;
    auto& view = down ? pullDownView_ : pullUpView_;
    if (auto* e = events(view))
        e->onLoadDataForPullView(scrollView_);
}

void UIPullTracker::setStatusPullDown()
{
    if (isLoading_ || !pullDownView_)
        return;
    // Both flags are set before the inset and offset move, so a didScroll during the moves takes
    // the loading branch.
    isLoading_ = true;
    isPullDown_ = true;
    pullDownView_->setHidden(false);
    if (pullUpView_)
        pullUpView_->setHidden(true);
    scrollView_.setContentInset({ pullDownViewHeight_, 0, 0, 0 });
    scrollView_.setContentOffset({ 0, -pullDownViewHeight_ });
    if (auto* e = events(pullDownView_))
        e->onLoadDataForPullView(scrollView_);
}

void UIPullTracker::resetPullStatus()
{
    if (!isLoading_)
        return;
    isLoading_ = false;
    // Copies, not references: the animation may outlast the slots, which stop or a new view can
    // empty meanwhile.
    auto active = isPullDown_ ? pullDownView_ : pullUpView_;
    auto header = pullDownView_;
    auto footer = pullUpView_;
    ui::ScrollView* scroll = &scrollView_;
    ui::View::animate(
        kResetSeconds,
        [scroll, active] {
            scroll->setContentInset({ 0, 0, 0, 0 });
            if (active)
                active->setAlpha(0);
        },
        [header, footer](bool) {
            for (auto& view : { header, footer }) {
                if (!view)
                    continue;
                // The fade left the active view at alpha 0; without this the next pull would show
                // nothing.
                view->setAlpha(1);
                view->setHidden(true);
            }
        });
}

void UIPullTracker::stop()
{
    if (isLoading_) {
        // Cleared before the delegate call, so a resetPullStatus made from there does nothing.
        isLoading_ = false;
        auto& active = isPullDown_ ? pullDownView_ : pullUpView_;
        if (auto* e = events(active))
            e->stopLoadingForPullView(scrollView_);
    }
    for (auto* slot : { &pullDownView_, &pullUpView_ }) {
        if (*slot)
            (*slot)->removeFromSuperview();
        slot->reset();
    }
}
