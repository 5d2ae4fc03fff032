#include "AttachView.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<AttachView> AttachView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<AttachView>(frame);
    view->build("", nullptr);
    return view;
}

AttachView::AttachView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void AttachView::build(const std::string& kind, ui::ImagePtr picture)
{
    setBackgroundColor(*UIColorORV::fromString("efeff4"));
    setHidden(true);

    icon_ = ui::ImageView::create({ 5, 5, 40, 40 });
    icon_->setImage(std::move(picture));
    addSubview(icon_);

    type_ = ui::Label::create(icon_->bounds());
    type_->setFont(ui::Font::systemFont(14));
    type_->setTextColor(ui::Color::white());
    type_->setNumberOfLines(2);
    type_->setTextAlignment(ui::TextAlignment::Center);
    type_->setText(kind);
    icon_->addSubview(type_);

    content_ = ui::Label::create();
    content_->setFont(ui::Font::systemFont(13));
    content_->setTextColor(*UIColorORV::fromString("333333"));
    content_->setNumberOfLines(2);
    addSubview(content_);

    tapArea_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    tapArea_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &AttachView::onTouch));
    addSubview(tapArea_);
}

void AttachView::setDetail(const DataItemPtr& detail)
{
    detail_ = detail;
    setHidden(false);
    content_->setText(detail ? detail->getString("content") : std::string());
    setNeedsLayout();
}

void AttachView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const auto b = bounds();
    const double textHeight = std::min(content_->sizeThatFits({ b.width() - 55, 0 }).height, b.height());
    content_->setFrame({ 50, (b.height() - textHeight) / 2, b.width() - 55, textHeight });
    tapArea_->setFrame(b);
}
