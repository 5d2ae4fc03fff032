/*
 * Shows one clip on its own page and tears it down on a tap. The opener stores the address before
 * presenting, and loading the view builds the player and hint, then starts playback. The tap
 * handler undoes this: it clears the player, brings the navigation bar back and closes the page.
 */
#include "ChatVideoViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/util/UIImage+ORV.h"
#include "shared/view/LittleVideoView.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<ChatVideoViewController> ChatVideoViewController::openChatVideoViewController(
    const std::shared_ptr<ui::ViewController>& from, const std::string& url)
{
    auto page = BaseViewController::create<ChatVideoViewController>();
    // The address must be set before the page is shown, because viewDidLoad() plays whatever url_
    // holds.
    page->setUrl(url);
    page->showBaseViewController(from);
    return page;
}

void ChatVideoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(ui::Color::black());
    initUI();
    play();
    // The weak binding keeps the page's own view from holding the page alive through its gesture.
    UIViewMisc::setTapGesture(
        *view(), {}, os::bindWeak(this, [](ChatVideoViewController& page, ui::GestureRecognizer&) { page.onTouch(); }));
}

void ChatVideoViewController::initUI()
{
    auto& root = *view();
    double width = root.bounds().size.width;
    // The frame is a square as wide as the page, then centred: on a 320 by 568 view it spans y 124
    // to 444, and the hint starts at 449.
    player_ = LittleVideoView::initWithFrame({ 0, 0, width, width });
    player_->setBackgroundColor(ui::Color::white());
    player_->setCenter({ width / 2, root.bounds().size.height / 2 });
    // Any tap, the player's too, closes the page.
    player_->setUserInteractionEnabled(false);
    root.addSubview(player_);

    hintLabel_ = ui::Label::create({ 0, player_->frame().maxY() + 5, 80, 20 });
    hintLabel_->setFont(ui::Font::systemFont(12));
    hintLabel_->setTextColor(ui::Color::white());
    hintLabel_->setTextAlignment(ui::TextAlignment::Center);
    hintLabel_->setText(kHint);
    UILabelORV::autoFitHeight(*hintLabel_);
    UIViewMisc::setCenterX(*hintLabel_, width / 2);
    root.addSubview(hintLabel_);
}

void ChatVideoViewController::play()
{
    // There is no player before initUI() or after onTouch() has released it.
    if (!player_)
        return;
    player_->playUrl(url_);
    // The page plays at once: a clip not yet cached is fetched now, as the
    // page's player takes no taps (a tap closes the page).
    if (player_->isWaitingToPlay())
        player_->downloadFile();
}

void ChatVideoViewController::onTouch()
{
    if (player_) {
        player_->clear();
        player_->removeFromSuperview();
        player_.reset();
    }
    // The bar belongs to the navigation controller, not this page, so the hiding done in
    // viewDidLoad() would otherwise carry over to the page underneath.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    closeViewController();
}
