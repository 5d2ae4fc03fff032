/*
 * Shows candidate tags in a scrolling panel under an anchor, above a mask that fills the screen.
 * `create` builds the views; delegate, items, width mode and anchor frame are then set before
 * `show`, which attaches the popup and has `showTags` fill and size the panel. A choice and a tap
 * on the mask both end in `onClose`, and `held_` pairs the retain in `show` with the release
 * there.
 */
#include "TagSelector.h"

#include "SKTagView.h"
#include "TagSelectorDelegate.h"

#include "kit/app/AppUtil.h"
#include "kit/category/NSObject+ORV.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

// The anchor's frame is in its page; the panel sits under it in the window.
constexpr double kSelectorAnchorOffset = 64;
constexpr double kSelectorWideLeftMargin = 28;
constexpr double kSelectorBottomMargin = 20;

SKTagPtr selectorCandidateTag(const std::string& text)
{
    auto tag = SKTag::tagWithText(text);
    tag->cornerRadius = 7;
    tag->fontSize = 15;
    tag->textColor = NSStringConversion::toColor("666666");
    tag->bgColor = NSStringConversion::toColor("#E7E7EA");
    tag->padding = { 5, 12.5, 5, 12.5 };
    return tag;
}

} // namespace

TagSelector::TagSelector()
    : TagSelector(ui::Rect {})
{
}

// The frame is ignored: the popup takes the whole screen so that its mask can catch taps outside
// the panel.
TagSelector::TagSelector(const ui::Rect&)
    : ui::View(ui::Screen::bounds())
{
}

std::shared_ptr<TagSelector> TagSelector::create()
{
    auto selector = std::make_shared<TagSelector>();
    // Built after construction, because the weakly bound handlers need an object that a shared
    // pointer already owns. The constructors alone leave the subviews null.
    selector->build();
    return selector;
}

std::shared_ptr<TagSelector> TagSelector::showTagSelector(
    const std::shared_ptr<ui::View>& anchor, const DataItemArrayPtr& items)
{
    auto selector = create();
    selector->setDelegate(std::dynamic_pointer_cast<TagSelectorDelegate>(anchor));
    selector->setItems(items);
    // Six or more candidates take the wide mode, 1; five or fewer keep within the anchor's width.
    selector->setSelectorSize(items && items->size() > 5 ? 1 : 0);
    if (anchor) {
        auto frame = anchor->frame();
        frame.origin.y += kSelectorAnchorOffset;
        selector->setOriginFrame(frame);
    }
    selector->show();
    return selector;
}

void TagSelector::build()
{
    mask_ = ui::View::create(bounds());
    mask_->setBackgroundColor(ui::Color::white());
    mask_->setAlpha(0);
    UIViewMisc::setTapGesture(
        *mask_, {}, os::bindWeak(this, [](TagSelector& self, ui::GestureRecognizer&) { self.onClose(); }));
    addSubview(mask_);

    scrollView_ = ui::ScrollView::create();
    scrollView_->setBackgroundColor(ui::Color::white());
    scrollView_->layer().cornerRadius = 8;
    scrollView_->setClipsToBounds(true);
    scrollView_->layer().borderWidth = 1;
    scrollView_->layer().borderColor = NSStringConversion::toColor("#CCCCCC");
    addSubview(scrollView_);

    tagView_ = SKTagView::create();
    tagView_->setBackgroundColor(ui::Color::white());
    tagView_->setPadding({ 12, 12, 12, 12 });
    tagView_->setInsets(15);
    tagView_->setLineSpace(10);
    tagView_->setDidClickTagAtIndex(os::bindWeak(this, [](TagSelector& self, std::size_t index) {
        if (auto delegate = self.delegate_.lock()) {
            // The tag index is also the record index. The delegate hears of the choice before the
            // popup closes and gives up its own reference.
            auto record = self.items_ ? self.items_->getItem(index) : nullptr;
            delegate->tagIndex(self, record ? record->getString("tagValue") : std::string(), int(index));
        }
        self.onClose();
    }));
    scrollView_->addSubview(tagView_);
}

void TagSelector::show()
{
    if (held_)
        return;
    auto window = AppUtil::getWindow();
    if (!window)
        return;
    window->endEditing(true);
    window->addSubview(sharedFromThis());
    // Keeps the popup alive after the caller drops its pointer, until `onClose` gives this
    // reference back.
    NSObjectORV::objRetain(os::sharedSelf(this));
    held_ = true;
    scrollView_->setFrame(originFrame_);
    showTags();
    ui::View::animate(0.3, [&] { mask_->setAlpha(0.1); });
}

void TagSelector::showTags()
{
    const double screenWidth = bounds().size.width;
    const double screenHeight = bounds().size.height;
    const double x = originFrame_.x();
    const double y = originFrame_.y();
    // Space to the right of the anchor, which the panel keeps so that both right edges line up. On
    // a 375-point screen with an anchor at x 200 and width 100, it is 75. The limit is then 375 -
    // 28 - 75 = 272 in wide mode, or 100 otherwise; tags 150 wide give a wide panel from x 150 to
    // 300.
    const double right = screenWidth - x - originFrame_.size.width;
    const double limit = selectorSize_ == 1 ? screenWidth - kSelectorWideLeftMargin - right : originFrame_.size.width;

    tagView_->setSingleLine(false);
    tagView_->setPreferredMaxLayoutWidth(limit);
    tagView_->removeAllTags();
    const std::size_t count = items_ ? items_->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto record = items_->getItem(i);
        // A null record still gets a blank tag; skipping it would shift the indexes of the tags
        // after it.
        tagView_->addTag(selectorCandidateTag(record ? record->getString("tagValue") : std::string()));
    }
    const auto natural = tagView_->intrinsicContentSize();
    const double width = std::min(natural.width, limit);
    tagView_->setFrame({ 0, 0, width, natural.height });
    tagView_->layoutIfNeeded();
    scrollView_->setContentSize({ width, natural.height });
    // The panel stops 20 points above the screen's bottom; taller content keeps its full height as
    // content size and scrolls.
    scrollView_->setFrame(
        { screenWidth - right - width, y, width, std::min(natural.height, screenHeight - y - kSelectorBottomMargin) });
}

void TagSelector::onClose()
{
    if (!held_)
        return;
    removeFromSuperview();
    held_ = false;
    // Comes last, as this may be the reference that keeps the popup alive.
    NSObjectORV::objAutoRelease(this);
}
