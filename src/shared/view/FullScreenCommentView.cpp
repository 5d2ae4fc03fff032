#include "FullScreenCommentView.h"

#include "BottomCommentView.h"
#include "FullScreenCommentDelegate.h"

#include "kit/app/AppUtil.h"
#include "kit/category/NSObject+ORV.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiComment.h"
#include "shared/util/UserInfo.h"

#include <any>

namespace {

constexpr double kOverlayDefaultKeyboardSeconds = 0.2;
constexpr double kOverlayHideSeconds = 0.25;
// The item's key that sets the input's placeholder (it is sent with the rest of the item).
constexpr const char* kOverlayPlaceholderKey = "placeholder";

} // namespace

FullScreenCommentView::FullScreenCommentView(const ui::Rect& frame)
    : ui::View(frame)
    , item_(DataItem::create())
{
}

FullScreenCommentView::~FullScreenCommentView() = default;

std::shared_ptr<FullScreenCommentView> FullScreenCommentView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<FullScreenCommentView>(frame);
    view->build();
    return view;
}

std::shared_ptr<FullScreenCommentView> FullScreenCommentView::showFullScreenComment(
    const DataItemPtr& item, std::weak_ptr<FullScreenCommentDelegate> delegate)
{
    auto view = create(ui::Screen::bounds());
    view->setDelegate(std::move(delegate));
    view->setItem(item);
    view->show();
    return view;
}

void FullScreenCommentView::build()
{
    mask_ = ui::View::create(bounds());
    mask_->setBackgroundColor(ui::Color::white());
    mask_->setAlpha(0.02);
    UIViewMisc::setTapGesture(
        *mask_, {}, os::bindWeak(this, [](FullScreenCommentView& self, ui::GestureRecognizer&) { self.onClose(); }));
    addSubview(mask_);

    bar_ = BottomCommentView::create(os::sharedSelf(this));
    bar_->setBackgroundColor(NSStringConversion::toColor("#efeff4"));
    placeBarBottom(bounds().size.height);
    addSubview(bar_);
    registerForKeyboardNotifications();
}

void FullScreenCommentView::setItem(const DataItemPtr& item)
{
    item_ = item ? item : DataItem::create();
    const std::string placeholder = item_->getString(kOverlayPlaceholderKey);
    if (!placeholder.empty())
        bar_->commentInputBox()->setPlaceholder(placeholder);
}

void FullScreenCommentView::show()
{
    if (closed_ || superview())
        return;
    auto window = AppUtil::getWindow();
    if (!window)
        return;
    window->endEditing(true);
    setFrame(window->bounds());
    mask_->setFrame(bounds());
    placeBarBottom(bounds().size.height);
    window->addSubview(sharedFromThis());
    NSObjectORV::objRetain(os::sharedSelf(this));
    held_ = true;
    bar_->showKeyboard();
}

void FullScreenCommentView::onClose()
{
    if (closed_)
        return;
    closed_ = true;
    removeKeyboardNotifications();
    bar_->commentInputBox()->resignFirstResponder();
    removeFromSuperview();
    held_ = false;
    NSObjectORV::objAutoRelease(this);
}

void FullScreenCommentView::placeBarBottom(double bottom)
{
    auto frame = bar_->frame();
    frame.origin.y = bottom - frame.size.height;
    bar_->setFrame(frame);
}

void FullScreenCommentView::text(BottomCommentView& bar, const std::string& text)
{
    // One post at a time: a second send while the first is under way would post the comment twice.
    if (posting_)
        return;
    const std::string content = NSStringMisc::trim(text);
    Tips::showTipsAutoHidden("发布中...");
    item_->setString(content, "content");
    auto posted = item_->copy();
    bar.sendButton()->setEnabled(false);
    // The reply keeps the overlay alive until it has been handled, even after a close.
    auto self = os::sharedSelf(this);
    posting_ = true;
    ApiComment::addComment(posted, [self, content](const auto&, const DataResultPtr& result) {
        self->posting_ = false;
        if (!result || result->hasError()) {
            std::string message = result ? result->message() : std::string();
            if (message.empty())
                message = "发布失败";
            Tips::showTipsAutoHidden(message);
            self->bar_->sendButton()->setEnabled(!NSStringMisc::trim(self->bar_->commentInputBox()->text()).empty());
            return;
        }
        self->bar_->clear();
        self->onClose();
        auto delegate = self->delegate_.lock();
        if (!delegate)
            return;
        auto comment = self->item_->copy();
        if (result->detailinfo())
            comment->append(result->detailinfo());
        comment->setString(content, "content");
        comment->setString(UserInfo::userId(), "userId");
        comment->setString(UserInfo::nickName(), "nickName");
        comment->setString(UserInfo::headImgUrl(), "headImgUrl");
        delegate->onFullScreenCommentSuccess(comment);
    });
}

void FullScreenCommentView::keyboardWillShow(const os::Notification& notification)
{
    double duration = kOverlayDefaultKeyboardSeconds;
    auto curve = ui::AnimationCurve::EaseInOut;
    double height = 0;
    if (const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.userInfo)) {
        if (info->animationDuration > 0)
            duration = info->animationDuration;
        curve = info->animationCurve;
        height = info->frameEnd.size.height;
    }
    ui::View::animate(duration, curve, [&] { placeBarBottom(bounds().size.height - height); });
}

void FullScreenCommentView::keyboardWillHidden(const os::Notification&)
{
    ui::View::animate(kOverlayHideSeconds, [&] { placeBarBottom(bounds().size.height); });
}
