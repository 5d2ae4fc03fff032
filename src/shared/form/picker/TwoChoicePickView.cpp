#include "TwoChoicePickView.h"

#include "kit/category/UIView+Misc.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

#include <cmath>

namespace {

constexpr double kChoiceWidth = 55;
constexpr double kChoiceHeight = 27;
constexpr double kChoiceGap = 5;

ui::Color pickHex(const std::string& hex)
{
    return ui::Color::fromHexString(hex).value_or(ui::Color::black());
}

} // namespace

void TwoChoicePickView::setUpChoices(Choice first, Choice second, double fontSize, const char* highlightedHex)
{
    firstChoice_ = std::move(first);
    secondChoice_ = std::move(second);
    fontSize_ = fontSize;
    highlightedHex_ = highlightedHex;
    setFrame({ frame().x(), frame().y(), 2 * kChoiceWidth + kChoiceGap, kChoiceHeight });
    setBackgroundColor(ui::Color::clear());
    setupMaleView();
    setupFeMaleView();
    showCode("");
}

void TwoChoicePickView::setupMaleView()
{
    buildChoice(firstChoice_, 0, first_, firstIcon_, firstLabel_, &TwoChoicePickView::onMalePicked);
}

void TwoChoicePickView::setupFeMaleView()
{
    buildChoice(secondChoice_, kChoiceWidth + kChoiceGap, second_, secondIcon_, secondLabel_,
        &TwoChoicePickView::onFemalePicked);
}

void TwoChoicePickView::buildChoice(const Choice& choice, double x, std::shared_ptr<ui::View>& view,
    std::shared_ptr<ui::ImageView>& icon, std::shared_ptr<ui::Label>& label, void (TwoChoicePickView::*tap)())
{
    view = ui::View::create({ x, 0, kChoiceWidth, kChoiceHeight });
    view->setBackgroundColor(ui::Color::clear());
    label = ViewUtil::labelBlack(fontSize_);
    label->setText(choice.text);
    label->setTextColor(pickHex("#797979"));
    label->setHighlightedTextColor(pickHex(highlightedHex_));
    double left = 0;
    if (choice.icon) {
        icon = ui::ImageView::create({ 2, 2, 23, 23 });
        icon->setImage(choice.icon);
        icon->setHighlightedImage(choice.iconSelected);
        icon->setContentMode(ui::ContentMode::ScaleToFill);
        view->addSubview(icon);
        left = icon->frame().maxX() + 6;
    }
    label->sizeToFit();
    ui::Size size = label->frame().size;
    label->setFrame({ left, (kChoiceHeight - size.height) / 2, size.width, size.height });
    view->addSubview(label);
    UIViewMisc::setTapGesture(
        *view, {}, os::bindWeak(this, [tap](TwoChoicePickView& self, ui::GestureRecognizer& recognizer) {
            if (recognizer.state() == ui::GestureState::Ended)
                (self.*tap)();
        }));
    addSubview(view);
}

void TwoChoicePickView::showCode(const std::string& code)
{
    bool first = code == firstChoice_.code;
    bool second = !first && code == secondChoice_.code;
    if (firstIcon_)
        firstIcon_->setHighlighted(first);
    if (secondIcon_)
        secondIcon_->setHighlighted(second);
    if (firstLabel_)
        firstLabel_->setHighlighted(first);
    if (secondLabel_)
        secondLabel_->setHighlighted(second);
}

void TwoChoicePickView::onMalePicked()
{
    auto keep = sharedFromThis();
    tellPicked(firstChoice_.code);
    showCode(firstChoice_.code);
}

void TwoChoicePickView::onFemalePicked()
{
    auto keep = sharedFromThis();
    tellPicked(secondChoice_.code);
    showCode(secondChoice_.code);
}
