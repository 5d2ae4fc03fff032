/*
 * Builds a comment bar from a text field and a send button, and passes what the user typed to a
 * delegate. Edits reach the bar as text field notifications, which switch the button on or off.
 * The button and the keyboard's Return key both end in `onSend`, which checks the length before
 * calling the delegate. The field is not emptied on sending; that waits for `clear`.
 */
#include "BottomCommentView.h"

#include "BottomCommentViewDelegate.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/category/NSString+Misc.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Text.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kBarButtonWidth = 60;
constexpr double kBarControlHeight = 35;

} // namespace

BottomCommentView::BottomCommentView()
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
}

BottomCommentView::~BottomCommentView() = default;

std::shared_ptr<BottomCommentView> BottomCommentView::create(std::weak_ptr<BottomCommentViewDelegate> delegate)
{
    // `build` asks for shared and weak handles to the bar itself, so it runs after `make_shared`
    // has given the bar an owner, not in the constructor.
    auto bar = std::make_shared<BottomCommentView>();
    bar->delegate_ = std::move(delegate);
    bar->build();
    return bar;
}

void BottomCommentView::build()
{
    const double width = ui::Screen::kWidth;
    line_ = ViewUtil::lineGrayHorizontal(width);
    addSubview(line_);

    send_ = ViewUtil::buttonWhite("发送", { kBarButtonWidth, kBarControlHeight },
        os::bindWeak(this, [](BottomCommentView& self) { self.onSend(); }));
    send_->setFrame(
        { width - 10 - kBarButtonWidth, (kHeight - kBarControlHeight) / 2, kBarButtonWidth, kBarControlHeight });
    send_->setEnabled(false);
    addSubview(send_);

    // On a 320 wide screen the field runs from 10 to 240 and the button from 250 to 310, which
    // leaves 10 between them and at the right edge.
    commentInputBox_ = ui::TextField::create(
        { 10, (kHeight - kBarControlHeight) / 2, width - kBarButtonWidth - 30, kBarControlHeight });
    auto& traits = commentInputBox_->traits();
    traits.autocorrectionType = ui::AutocorrectionType::No;
    traits.autocapitalizationType = ui::AutocapitalizationType::None;
    commentInputBox_->setReturnKeyType(ui::ReturnKeyType::Send);
    commentInputBox_->setClearButtonMode(ui::TextFieldViewMode::Never);
    commentInputBox_->setKeyboardType(ui::KeyboardType::Default);
    commentInputBox_->layer().cornerRadius = 10;
    commentInputBox_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    commentInputBox_->layer().borderColor = NSStringConversion::toColor("#cccccc");
    commentInputBox_->layer().borderWidth = 1;
    commentInputBox_->setLeftView(ui::View::create({ 0, 0, 5, kBarControlHeight }));
    commentInputBox_->setLeftViewMode(ui::TextFieldViewMode::Always);
    commentInputBox_->setPlaceholder("我要说两句...");
    commentInputBox_->setFont(ui::Font::systemFont(14));
    commentInputBox_->setBackgroundColor(NSStringConversion::toColor("#ffffff"));
    commentInputBox_->setDelegate(os::sharedSelf(this));
    addSubview(commentInputBox_);

    auto& centre = os::Environment::current().notificationCenter();
    // No sender is named, so edits in other text fields may call this too. That does no harm,
    // since the handler rereads this bar's own field.
    for (const char* name : { ui::kTextFieldTextDidChangeNotification, ui::kTextFieldTextDidBeginEditingNotification })
        observers_.push_back(centre.addObserver(name, nullptr,
            os::bindWeak(this, [](BottomCommentView& self, const os::Notification&) { self.updateSendButton(); })));
}

std::string BottomCommentView::trimmedInput() const
{
    return NSStringMisc::trim(commentInputBox_->text());
}

void BottomCommentView::updateSendButton()
{
    send_->setEnabled(!trimmedInput().empty());
}

void BottomCommentView::clear()
{
    commentInputBox_->setText("");
    // Switched off here directly, without relying on a change notification for text set by code.
    send_->setEnabled(false);
}

void BottomCommentView::showKeyboard()
{
    commentInputBox_->becomeFirstResponder();
}

void BottomCommentView::onSend()
{
    const std::string text = trimmedInput();
    // The limit itself is allowed: with 500, a text of 500 units goes out and one of 501 shows the
    // tip and stays in the field. An emoji that takes two UTF-16 units counts twice.
    if (os::utf16Length(text) > maxLength_) {
        Tips::showTipsAutoHidden("文字不能超过" + std::to_string(maxLength_) + "个。");
        return;
    }
    if (auto delegate = delegate_.lock())
        delegate->text(*this, text);
}

bool BottomCommentView::textFieldShouldReturn(ui::TextField&)
{
    text_ = trimmedInput();
    // Return is not blocked by the disabled button, so blank input has to be stopped here;
    // `onSend` does not check for it.
    if (!text_.empty())
        onSend();
    return false;
}
