#include "TopGuideView.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>

namespace {

constexpr double kHeight = 42;
constexpr double kGap = 8;

std::shared_ptr<ui::Label> guideLabel(double fontSize, const char* colour, const std::string& text)
{
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(NSStringConversion::toColor(colour));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->sizeToFit();
    return label;
}

} // namespace

TopGuideView::TopGuideView()
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
    setBackgroundColor(ui::Color::white());

    bottomLine_ = ViewUtil::lineGrayHorizontal(ui::Screen::kWidth);
    bottomLine_->setBackgroundColor(NSStringConversion::toColor("#0066CC"));
    auto line = bottomLine_->frame().size;
    bottomLine_->setFrame({ 0, kHeight - line.height, line.width, line.height });
    addSubview(bottomLine_);

    for (auto& step : steps_) {
        step = guideLabel(14, "#797979", " ");
        addSubview(step);
    }
    for (auto& arrow : arrows_) {
        arrow = guideLabel(12, "#A1A1A1", ">");
        addSubview(arrow);
    }
    placeLabels();
}

std::shared_ptr<TopGuideView> TopGuideView::create()
{
    return std::make_shared<TopGuideView>();
}

void TopGuideView::placeLabels()
{
    ui::Label* order[] = { steps_[0].get(), arrows_[0].get(), steps_[1].get(), arrows_[1].get(), steps_[2].get() };
    double x = kGap;
    for (auto* label : order) {
        auto size = label->frame().size;
        label->setFrame({ x, (kHeight - size.height) / 2, size.width, size.height });
        x += size.width + kGap;
    }
}

void TopGuideView::setTitleArr(const std::vector<std::string>& titles)
{
    if (titles.size() != steps_.size())
        return;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        steps_[i]->setText(titles[i]);
        steps_[i]->sizeToFit();
    }
    placeLabels();
}

void TopGuideView::setStepIndex(unsigned index)
{
    std::size_t current = std::min<std::size_t>(index, steps_.size() - 1);
    for (std::size_t i = 0; i < steps_.size(); ++i)
        steps_[i]->setTextColor(NSStringConversion::toColor(i == current ? "#0066CC" : "#797979"));
}
