#include "BCTabBarControllerView.h"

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
    if (contentView_ && contentView_ != contentView && contentView_->superview() == this)
        contentView_->removeFromSuperview();
    contentView_ = std::move(contentView);
    if (!contentView_)
        return;
    contentView_->setFrame({ 0, 0, bounds().width(), bounds().height() });
    addSubview(contentView_);
    sendSubviewToBack(contentView_.get());
}

void BCTabBarControllerView::layoutSubviews()
{
    ui::View::layoutSubviews();
    if (!contentView_)
        return;
    ui::Rect f = contentView_->frame();
    f.size.height = bounds().height();
    contentView_->setFrame(f);
}
