/*
 * Turns taps on one line of box and text into either a change of the checked state or the opening
 * of a web page. Box taps come through a gesture recogniser and text taps through the link
 * callback; both toggles meet in onToggleCheckStatus, which is where the delegate is told. The
 * label does not exist until updateLabel builds it, so layoutSubviews also handles a line with
 * only the box.
 */
#include "CommonAgreementView.h"

#include "kit/category/ControllerPresenter.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/SharedPages.h"

namespace {

constexpr double kHeight = 44;
constexpr double kBoxWidth = 19;
constexpr double kBoxHeight = 16;
constexpr double kLabelGap = 2;
constexpr const char* kCheckboxLink = "checkbox";
constexpr const char* kAgreementLink = "agreement";

} // namespace

CommonAgreementView::CommonAgreementView()
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
    // With the default height the top is (44 - 16) / 2 = 14, which leaves 14 below the box as
    // well.
    checkBox_ = ui::ImageView::create({ 10, (kHeight - kBoxHeight) / 2, kBoxWidth, kBoxHeight });
    checkBox_->setImage(ImageBtn::checkbox_unchecked());
    checkBox_->setUserInteractionEnabled(true);
    addSubview(checkBox_);
}

// The tap recogniser is added here, not in the constructor, so a view built by the constructor
// alone does not react to taps on its box.
std::shared_ptr<CommonAgreementView> CommonAgreementView::create()
{
    auto view = std::make_shared<CommonAgreementView>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(os::bindWeak(
        view.get(), [](CommonAgreementView& self, ui::GestureRecognizer&) { self.onToggleCheckStatus(); }));
    view->checkBox_->addGestureRecognizer(tap);
    return view;
}

void CommonAgreementView::updateLabel()
{
    // The old label is detached and removed first; without this each call would leave another
    // label on the line.
    if (label_) {
        label_->setDelegate({});
        label_->removeFromSuperview();
    }
    const double height = frame().height();
    label_ = ui::LinkLabel::create({ 0, 0, frame().width() - 50, height });
    label_->setFont(ui::Font::systemFont(fontSize_));
    label_->setTextColor(ui::Color::hex(0x333333));
    label_->setDelegate(os::sharedSelf(this));
    label_->setLinkText(agreementPrefix_ + agreementName_);
    // The two links meet without a gap. Offsets and lengths are std::string sizes, so they count
    // bytes: a 6-byte prefix and a 9-byte name give the ranges (0, 6) and (6, 9).
    label_->addLink(0, agreementPrefix_.size(), kCheckboxLink, false);
    label_->addLink(agreementPrefix_.size(), agreementName_.size(), kAgreementLink, true);
    label_->sizeToFit();
    auto labelFrame = label_->frame();
    // sizeToFit settles the width; the height goes back to the full line so that the label fills
    // it from top to bottom.
    labelFrame.size.height = height;
    labelFrame.origin = { checkBox_->frame().maxX() + kLabelGap, 0 };
    label_->setFrame(labelFrame);
    addSubview(label_);
    setNeedsLayout();
    layoutIfNeeded();
}

// Sets the state without telling the delegate, so an owner can call it from code and get no
// callback.
void CommonAgreementView::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    checkBox_->setImage(checked ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
}

void CommonAgreementView::onToggleCheckStatus()
{
    setChecked(!checked_);
    if (auto delegate = delegate_.lock())
        delegate->onCommonAgreementViewCheckValueChanged(checked_);
}

void CommonAgreementView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const double height = frame().height();
    const double labelWidth = label_ ? label_->frame().width() : 0;
    // Box, gap and label are centred as one block. At width 320 with a 200 wide label, (320 - 200
    // - 2 - 19) * 0.5 puts the box at 49.5 and the label at 70.5.
    const double boxLeft = horizontalCenter_ ? (frame().width() - labelWidth - kLabelGap - kBoxWidth) * 0.5 : 10;
    checkBox_->setFrame({ boxLeft, (height - kBoxHeight) / 2, kBoxWidth, kBoxHeight });
    if (label_)
        label_->setFrame({ checkBox_->frame().maxX() + kLabelGap, 0, labelWidth, height });
}

// The url is one of the two link names given in updateLabel, not a web address; the page's address
// comes from agreementContentUrl_.
void CommonAgreementView::didSelectLinkWithURL(ui::LinkLabel&, const std::string& url)
{
    if (url == kCheckboxLink) {
        onToggleCheckStatus();
        return;
    }
    SharedPages::links().showWebpage(
        ControllerPresenter::presenterFor(*this), agreementContentUrl_, agreementContentTitle_);
}
