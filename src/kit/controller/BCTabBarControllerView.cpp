/*
 * Holds the selected tab's content behind the tab bar and ends it where the bar begins. Setting
 * the content and each layout pass both take the height from contentHeight, which reads the bar's
 * current frame, so moving the bar also decides the content's size.
 */
#include "BCTabBarControllerView.h"

#include <algorithm>

BCTabBarControllerView::BCTabBarControllerView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void BCTabBarControllerView::setTabBar(std::shared_ptr<ui::View> tabBar)
{
    if (tabBar == tabBar_)
        return;
    if (tabBar_)
        tabBar_->removeFromSuperview();
    tabBar_ = std::move(tabBar);
    if (tabBar_)
        addSubview(tabBar_);
}

void BCTabBarControllerView::setContentView(std::shared_ptr<ui::View> contentView)
{
    // A view that already sits under another parent is left there.
    if (contentView_ && contentView_ != contentView && contentView_->superview() == this)
        contentView_->removeFromSuperview();
    contentView_ = std::move(contentView);
    if (!contentView_)
        return;
    contentView_->setFrame({ 0, 0, bounds().width(), contentHeight() });
    addSubview(contentView_);
    // Adding puts the view on top, so it is sent back to keep the bar visible.
    sendSubviewToBack(contentView_.get());
}

void BCTabBarControllerView::layoutSubviews()
{
    ui::View::layoutSubviews();
    if (!contentView_)
        return;
    ui::Rect f = contentView_->frame();
    f.size.height = contentHeight();
    contentView_->setFrame(f);
}

double BCTabBarControllerView::contentHeight() const
{
    // The content ends where a shown bar begins, so the pages of a tab lay
    // out the same whichever layout pass ran last.
    double height = bounds().height();
    // In a view 568 high, a bar at 518 gives 518; a bar moved to 568 gives the full height.
    if (tabBar_ && !tabBar_->isHidden() && tabBar_->frame().y() < height)
        return std::max(0.0, tabBar_->frame().y());
    return height;
}
