/*
 * Shows one navigation item as a title, a back button and left and right bar buttons. showItem()
 * and the change handlers it sets lead to rebuild(), which throws the item's views away and makes
 * them again from the item's current state. layoutSubviews() then places them by their widths, and
 * draw() paints the background and the line below. Changes of title or bar style go through
 * rebuild(), while purely painted settings only ask for a redraw.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Label.h"
#include "NavigationItem.h"
#include "Painter.h"
#include "Screen.h"

#include "platform/os/WeakSelf.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kEdge = 8;
constexpr double kItemGap = 6;
constexpr double kItemMinWidth = 44;
const Color kDefaultBar = Color::white(0.97);
const Color kBlackBar = Color::white(0.1);
const Color kHairline = Color::white(0.7);

} // namespace

NavigationBar::NavigationBar()
    : View(Rect(0, Screen::kStatusBarHeight, Screen::kWidth, Screen::kNavigationBarHeight))
{
    setAutoresizingMask(FlexibleWidth);
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
}

void NavigationBar::showItem(NavigationItem* item, std::optional<std::string> backTitle)
{
    // The item leaving the bar loses its handler, or its later changes would go on rebuilding a
    // bar that shows another item.
    if (item_ && item_ != item)
        item_->setChangeHandler({});
    item_ = item;
    backTitle_ = std::move(backTitle);
    if (item_) {
        item_->setChangeHandler(os::bindWeak(this, [](NavigationBar& bar) { bar.rebuild(); }));
    }
    rebuild();
}

std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item)
{
    // Set before the custom view returns early, so a change to an item with its own view rebuilds
    // the bar as well.
    item->setChangeHandler(os::bindWeak(this, [](NavigationBar& bar) { bar.rebuild(); }));
    // A custom view keeps its own size; the minimum width and the full bar height below apply only
    // to buttons made here.
    if (item->customView())
        return item->customView();
    auto button = Button::create();
    if (item->image())
        button->setImage(item->image());
    else
        button->setTitle(item->title());
    button->setTitleColor(itemColor());
    button->setTitleColor(itemColor().withAlpha(0.35), ControlState::Disabled);
    button->titleLabel().setFont(Font::systemFont(16));
    button->setEnabled(item->isEnabled());
    // The button holds the item weakly, so it does not keep it alive, and a tap after the item is
    // gone does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(ControlEvent::TouchUpInside, [weakItem] {
        if (auto i = weakItem.lock())
            i->trigger();
    });
    button->sizeToFit();
    Rect f = button->frame();
    // A title that needs only 20 points still gets a button 44 wide.
    f.size.width = std::max(f.size.width, kItemMinWidth);
    f.size.height = Screen::kNavigationBarHeight;
    button->setFrame(f);
    return button;
}

void NavigationBar::rebuild()
{
    // The views must leave the bar before the lists are cleared, since afterwards nothing here
    // could find them to remove them.
    for (auto& v : leftViews_)
        v->removeFromSuperview();
    for (auto& v : rightViews_)
        v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    if (backButton_)
        backButton_->removeFromSuperview();
    backButton_.reset();
    if (titleView_)
        titleView_->removeFromSuperview();
    titleView_.reset();

    titleLabel_->setText(item_ ? item_->title() : "");
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
    titleLabel_->setTextColor(
        titleAttributes_.color.value_or(barStyle_ == BarStyle::Black ? Color::white() : Color::black()));
    // The item shown before may have had a title view, which hides the label.
    titleLabel_->setHidden(false);
    // Without an item the bar stays up with an empty title and no buttons.
    if (!item_) {
        setNeedsLayout();
        return;
    }
    if (item_->titleView()) {
        titleView_ = item_->titleView();
        titleLabel_->setHidden(true);
        addSubview(titleView_);
    }
    for (auto& item : item_->leftBarButtonItems()) {
        auto v = viewForItem(item);
        leftViews_.push_back(v);
        addSubview(v);
    }
    // The item's own left buttons take the place of the back button, which also needs a back title
    // from showItem(). An empty back title still counts as given.
    if (leftViews_.empty() && backTitle_ && !item_->hidesBackButton()) {
        std::string text = *backTitle_;
        // The item's back button item overrides the title passed to showItem(), and if the result
        // is empty the button reads "Back".
        if (auto& back = item_->backBarButtonItem(); back)
            text = back->title();
        backButton_ = Button::create();
        backButton_->setTitle("\u2039 " + (text.empty() ? std::string("Back") : text));
        backButton_->setTitleColor(itemColor());
        backButton_->titleLabel().setFont(Font::systemFont(16));
        backButton_->addTarget(ControlEvent::TouchUpInside, os::bindWeak(this, [](NavigationBar& bar) {
            if (bar.backAction_)
                bar.backAction_();
        }));
        backButton_->sizeToFit();
        Rect f = backButton_->frame();
        // The upper limit is applied last, so a long title cannot crowd out the bar: on a screen
        // 320 wide, a button that wants 150 gets about 106.7.
        f.size.width = std::min(std::max(f.size.width, kItemMinWidth), Screen::kWidth / 3);
        f.size.height = Screen::kNavigationBarHeight;
        backButton_->setFrame(f);
        addSubview(backButton_);
    }
    for (auto& item : item_->rightBarButtonItems()) {
        auto v = viewForItem(item);
        rightViews_.push_back(v);
        addSubview(v);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

Color NavigationBar::itemColor() const
{
    return tintColor();
}

void NavigationBar::setBarStyle(BarStyle style)
{
    barStyle_ = style;
    // The style picks the default title colour, which is set in rebuild(), and the background
    // colour, which needs the redraw.
    rebuild();
    setNeedsDisplay();
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    barTint_ = std::move(color);
    setNeedsDisplay();
}

void NavigationBar::setBackgroundImage(ImagePtr image)
{
    background_ = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::setShadowImage(std::optional<ImagePtr> image)
{
    shadow_ = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::setTranslucent(bool on)
{
    // Setting the same value again returns here, so the action below runs only on a real change.
    if (translucent_ == on)
        return;
    translucent_ = on;
    setNeedsDisplay();
    // Called after the new value is stored, so an action that reads the bar sees the new state.
    if (translucencyAction_)
        translucencyAction_();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes)
{
    titleAttributes_ = std::move(attributes);
    rebuild();
}

Size NavigationBar::sizeThatFits(Size size) const
{
    return { size.width, Screen::kNavigationBarHeight };
}

void NavigationBar::layoutSubviews()
{
    const Rect b = bounds();
    // Ends one gap past the last view placed: a single button 44 wide leaves it at 8 + 44 + 6 =
    // 58.
    double left = kEdge;
    auto placeLeft = [&](View& v) {
        Rect f = v.frame();
        v.setFrame({ left, (b.height() - f.height()) / 2, f.width(), f.height() });
        left += f.width() + kItemGap;
    };
    if (backButton_)
        placeLeft(*backButton_);
    for (auto& v : leftViews_)
        placeLeft(*v);
    double right = b.width() - kEdge;
    // Placed from the right edge inwards, so the first item in the list is the outermost.
    for (auto& v : rightViews_) {
        Rect f = v->frame();
        right -= f.width();
        v->setFrame({ right, (b.height() - f.height()) / 2, f.width(), f.height() });
        right -= kItemGap;
    }
    // The title stays centred on the bar while the items leave it room.
    double half = std::max(0.0, std::min(b.width() / 2 - left, right - b.width() / 2));
    // The tighter side sets the room on both sides. On a bar 320 wide with left at 58 and right at
    // 312, half is 102 and the title gets 204. A narrower title view keeps its width, and a wider
    // one is cut to that room.
    if (titleView_) {
        Rect f = titleView_->frame();
        double w = std::min(f.width(), 2 * half);
        titleView_->setFrame({ (b.width() - w) / 2, (b.height() - f.height()) / 2, w, f.height() });
    }
    double lh = titleLabel_->font().lineHeight();
    titleLabel_->setFrame({ b.width() / 2 - half, (b.height() - lh) / 2, 2 * half, lh });
}

void NavigationBar::draw(Painter& painter, const Rect&)
{
    // For a bar 44 high placed at y 20, the painted area starts at -20 and is 64 high.
    const Rect b = bounds();
    // The bar's background reaches up under the status bar, as on the phone.
    Rect area { 0, -frame().y(), b.width(), b.height() + frame().y() };
    if (background_) {
        painter.drawImage(*background_, area);
    } else {
        Color base = barTint_.value_or(barStyle_ == BarStyle::Black ? kBlackBar : kDefaultBar);
        // Only the default colours are made see-through; a bar tint is painted just as it was
        // given.
        painter.fillRect(area, translucent_ && !barTint_ ? base.withAlpha(0.94) : base);
    }
    // Starts at the bar's bottom edge, so the line lies just below the bounds.
    Rect line { 0, b.height(), b.width(), 0.5 };
    // Three cases: no value draws the default hairline, a null picture draws no line at all, and a
    // picture is drawn in its place.
    if (!shadow_)
        painter.fillRect(line, kHairline);
    else if (*shadow_)
        painter.drawImage(**shadow_, line);
}

} // namespace ui
