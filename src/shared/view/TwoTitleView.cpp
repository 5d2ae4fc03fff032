#include "TwoTitleView.h"

#include "kit/data/model/DataItem.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

TwoTitleView::TwoTitleView(const ui::Rect&)
    : ui::View({ 0, 0, kWidth, kHeight })
{
    mainLabel_ = createLabel(ui::Font::boldSystemFont(18));
    subLabel_ = createLabel(ui::Font::systemFont(11));
}

std::shared_ptr<TwoTitleView> TwoTitleView::createTwoTitle(const std::string& title, const DataItemPtr& from)
{
    auto view = std::make_shared<TwoTitleView>();
    view->setMainTitle(title);
    // Without a record there is no date line at all, not a lone blank.
    if (from)
        view->setSubTitle(from->getString("dateStr") + " " + from->getString("weekDay"));
    return view;
}

std::shared_ptr<TwoTitleView> TwoTitleView::showTwoTitle(
    ui::NavigationItem& item, const std::string& title, DataItemPtr& record)
{
    if (!record)
        record = DataItem::create();
    auto view = createTwoTitle(title, record);
    item.setTitleView(view);
    return view;
}

std::shared_ptr<ui::Label> TwoTitleView::createLabel(const ui::Font& font)
{
    auto label = ui::Label::create(bounds());
    label->setFont(font);
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    addSubview(label);
    return label;
}

void TwoTitleView::setMainTitle(const std::string& title)
{
    mainTitle_ = title;
    mainLabel_->setText(title);
    setNeedsLayout();
}

void TwoTitleView::setSubTitle(const std::string& title)
{
    subTitle_ = title;
    subLabel_->setText(title);
    subLabel_->sizeToFit();
    setNeedsLayout();
}

void TwoTitleView::layoutSubviews()
{
    ui::View::layoutSubviews();
    mainLabel_->sizeToFit();
    subLabel_->sizeToFit();
    ui::Size main = mainLabel_->frame().size;
    ui::Size sub = subLabel_->frame().size;
    double width = bounds().size.width;
    double mainTop = (bounds().size.height - (sub.height + main.height + kLineGap)) / 2;
    mainLabel_->setFrame({ (width - main.width) / 2, mainTop, main.width, main.height });
    subLabel_->setFrame({ (width - sub.width) / 2, mainTop + main.height + kLineGap, sub.width, sub.height });
}
