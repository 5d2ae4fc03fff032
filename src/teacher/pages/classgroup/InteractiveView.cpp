#include "InteractiveView.h"

#include "InteractiveViewDelegate.h"

#include "kit/category/UIColor+ORV.h"
#include "platform/os/WeakSelf.h"
#include "shared/image/ImageClassGroup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace {

constexpr double kBarPairGap = 5;
constexpr double kBarLabelSize = 14;

} // namespace

std::shared_ptr<InteractiveView> InteractiveView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<InteractiveView>(frame);
    view->build();
    return view;
}

InteractiveView::InteractiveView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void InteractiveView::build()
{
    setBackgroundColor(*UIColorORV::fromString("49484b"));
    layer().cornerRadius = 5;
    setClipsToBounds(true);
    setHidden(true);

    const double h = bounds().height();
    const double half = bounds().width() / 2;

    praiseIcon_ = ui::ImageView::create({ 0, (h - 9) / 2, 11, 9 });
    praiseIcon_->setImage(ImageClassGroup::classring_zan_white_icon());
    addSubview(praiseIcon_);
    praiseLabel_ = ui::Label::create();
    praiseLabel_->setFont(ui::Font::systemFont(kBarLabelSize));
    praiseLabel_->setTextColor(ui::Color::white());
    addSubview(praiseLabel_);

    separator_ = ui::View::create({ half - 0.25, (h - 20) / 2, 0.5, 20 });
    separator_->setBackgroundColor(UIColorORV::fromString("cccccc")->withAlpha(0.3));
    addSubview(separator_);

    commentIcon_ = ui::ImageView::create({ 0, (h - 10) / 2, 11, 10 });
    commentIcon_->setImage(ImageClassGroup::classring_message_small_white_icon());
    addSubview(commentIcon_);
    commentLabel_ = ui::Label::create();
    commentLabel_->setFont(ui::Font::systemFont(kBarLabelSize));
    commentLabel_->setTextColor(ui::Color::white());
    commentLabel_->setText("评论");
    addSubview(commentLabel_);
    placePair(*commentIcon_, *commentLabel_, half + 0.25);

    praiseArea_ = ui::Button::create(ui::ButtonType::Custom, { 0, 0, half, h });
    praiseArea_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](InteractiveView& self) { self.onPraise(); }));
    addSubview(praiseArea_);
    commentArea_ = ui::Button::create(ui::ButtonType::Custom, { half, 0, half, h });
    commentArea_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](InteractiveView& self) { self.onComment(); }));
    addSubview(commentArea_);

    setIsPraised(false);
}

void InteractiveView::placePair(ui::ImageView& icon, ui::Label& label, double halfLeft)
{
    const double labelWidth = ui::TextMetrics::width(label.text(), label.font());
    const double lineHeight = ui::TextMetrics::lineHeight(label.font());
    const double half = bounds().width() / 2;
    auto iconFrame = icon.frame();
    iconFrame.origin.x = halfLeft + (half - (iconFrame.width() + labelWidth + kBarPairGap)) / 2;
    icon.setFrame(iconFrame);
    label.setFrame({ iconFrame.maxX() + kBarPairGap, (bounds().height() - lineHeight) / 2, labelWidth, lineHeight });
}

void InteractiveView::setIsPraised(bool praised)
{
    isPraised_ = praised;
    praiseLabel_->setText(praised ? "取消" : "赞");
    placePair(*praiseIcon_, *praiseLabel_, 0);
}

void InteractiveView::onPraise()
{
    if (auto delegate = deletage_.lock())
        delegate->selectedPraise();
}

void InteractiveView::onComment()
{
    if (auto delegate = deletage_.lock())
        delegate->selectedComment();
}
