#include "kit/listview/UIPullDownHeaderView.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/constant/LibStrings.h"
#include "kit/listview/UIPullDownListView.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "kit/util/UIImage+ORV.h"
#include "kit/view/UILoadingView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <numbers>

namespace {

ui::Color colour(const char* text)
{
    return UIColorORV::fromString(std::string(text)).value_or(ui::Color::black());
}

std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame, const char* textColour, double fontSize)
{
    auto label = ui::Label::create(frame);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(1);
    label->setTextColor(colour(textColour));
    label->setFont(ui::Font::systemFont(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

UIPullDownHeaderView::UIPullDownHeaderView()
    : ui::View(ui::Rect { 0, -kHeight, ui::Screen::kWidth, kHeight })
{
    setBackgroundColor(ui::Color::clear());
    lastRefreshTime();
    refreshLabel_ = centredLabel({ 0, 10, ui::Screen::kWidth, 13 }, "#777777", 14);
    refreshLasttimeLabel_
        = centredLabel({ 0, refreshLabel_->frame().maxY() + 5, ui::Screen::kWidth, 13 }, "#bbbbbb", 12);
    refreshLasttimeLabel_->setText(lastPullDownTime_);
    refreshArrow_ = ui::ImageView::create({ 12.5, 4, 27, 44 });
    refreshArrow_->setImage(UIImageORV::imageResource("common_arrow_listview_pull.png"));
    loadingView_ = UILoadingView::create(bounds());
    loadingView_->setText(LibStrings::get_common_text_loading());
    loadingView_->setTextColor(colour("#777777"));
    loadingView_->setBackgroundColor(ui::Color::clear());
    loadingView_->label()->setFont(ui::Font::systemFont(14));
    loadingView_->setActivityStyle(2);
    loadingView_->setHidden(true);
    addSubview(refreshLabel_);
    addSubview(refreshLasttimeLabel_);
    addSubview(refreshArrow_);
    addSubview(loadingView_);
    isTipStatus_ = false;
    switchStatusToTips();
}

void UIPullDownHeaderView::switchStatusToLoading()
{
    if (!isTipStatus_)
        return;
    refreshLabel_->setHidden(true);
    refreshLasttimeLabel_->setHidden(true);
    refreshArrow_->setHidden(true);
    loadingView_->setHidden(false);
    isTipStatus_ = false;
}

void UIPullDownHeaderView::switchStatusToTips()
{
    if (isTipStatus_)
        return;
    refreshLabel_->setHidden(false);
    refreshLasttimeLabel_->setHidden(false);
    refreshArrow_->setHidden(false);
    loadingView_->setHidden(true);
    refreshLasttimeLabel_->setText(lastPullDownTime_);
    isTipStatus_ = true;
}

void UIPullDownHeaderView::lastRefreshTime()
{
    lastPullDownTime_ = LibStrings::get_listview_last_refresh_time() + NSStringConversion::currentDateByFormat();
}

void UIPullDownHeaderView::pullDownOrUpList(bool up)
{
    if (pullDownDelegate_)
        pullDownDelegate_->pullDownOrUpList(up);
}

double UIPullDownHeaderView::getHeightForPullView(ui::ScrollView& list)
{
    pullView_ = list.weakFromThis();
    return frame().height();
}

void UIPullDownHeaderView::onPullDownRotation(ui::ScrollView&, double progress)
{
    refreshLabel_->setText(LibStrings::get_listview_pull_to_refresh());
    refreshArrow_->setTransform(ui::AffineTransform::rotation((progress + 1) * std::numbers::pi));
    switchStatusToTips();
}

void UIPullDownHeaderView::onPrepareReleaseForPullView(ui::ScrollView&)
{
    refreshLabel_->setText(LibStrings::get_listview_release_to_refresh());
    refreshArrow_->setTransform(ui::AffineTransform::rotation(2 * std::numbers::pi));
    switchStatusToTips();
}

void UIPullDownHeaderView::onLoadDataForPullView(ui::ScrollView&)
{
    refreshLabel_->setText(LibStrings::get_listview_refreshing_now());
    switchStatusToLoading();
    if (pullDownDelegate_) {
        if (auto list = std::dynamic_pointer_cast<UIPullDownListView>(pullView_.lock()))
            pullDownDelegate_->finishPullDownList(*list);
    }
    lastRefreshTime();
}
