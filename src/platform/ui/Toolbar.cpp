/*
 * Turns a list of bar items into subviews and places them in one row. Setting the items, or a
 * change reported by one of them, rebuilds the views and asks for layout, which measures and
 * positions them later. The item list and the view list run in parallel, so an index into one is
 * used directly on the other.
 */
#include "Toolbar.h"

#include "Button.h"
#include "Label.h"
#include "Painter.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kMargin = 12;
constexpr double kGap = 8;

} // namespace

Toolbar::Toolbar()
    : Toolbar(Rect { 0, 0, 320, 44 })
{
}

Toolbar::Toolbar(const Rect& frame)
    : View(frame)
{
}

Toolbar::~Toolbar()
{
    // The handlers hold a raw pointer to this bar and an item may outlive it, so they are cleared
    // here.
    for (auto& item : items_)
        item->setChangeHandler({});
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    // Old handlers go before new ones are set, so an item found in both lists ends up with a
    // working one.
    for (auto& item : items_)
        item->setChangeHandler({});
    items_ = std::move(items);
    for (auto& item : items_) {
        View* self = this;
        item->setChangeHandler([self] { static_cast<Toolbar*>(self)->rebuild(); });
    }
    rebuild();
}

std::shared_ptr<View> Toolbar::makeView(const std::shared_ptr<BarButtonItem>& item)
{
    if (item->customView())
        return item->customView();
    if (item->isFlexibleSpace() || item->isFixedSpace())
        return nullptr;
    auto button = Button::create(ButtonType::System);
    if (!item->title().empty())
        button->setTitle(item->title());
    button->setImage(item->image());
    button->setEnabled(item->isEnabled());
    if (item->tintColor())
        button->setTintColor(*item->tintColor());
    button->titleLabel().setFont(
        item->style() == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17));
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(ControlEvent::TouchUpInside, [weak] {
        if (auto i = weak.lock())
            i->trigger();
    });
    button->sizeToFit();
    // A positive item width replaces the fitted width but keeps the fitted height, so fitting has
    // to come first.
    if (item->width() > 0)
        button->setFrame({ { 0, 0 }, { item->width(), button->frame().height() } });
    return button;
}

void Toolbar::rebuild()
{
    for (auto& v : shown_) {
        if (v)
            v->removeFromSuperview();
    }
    shown_.clear();
    for (auto& item : items_) {
        auto v = makeView(item);
        if (v)
            addSubview(v);
        shown_.push_back(v);
    }
    setNeedsLayout();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item)
            return shown_[i];
    }
    return nullptr;
}

void Toolbar::setBarTintColor(const Color& color)
{
    barTint_ = color;
    setNeedsDisplay();
}

void Toolbar::layoutSubviews()
{
    Rect b = bounds();
    double used = 0;
    int flexible = 0;
    int placed = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isFlexibleSpace()) {
            ++flexible;
            continue;
        }
        used += shown_[i] ? shown_[i]->frame().width() : items_[i]->width();
        ++placed;
    }
    double gaps = kGap * std::max(0, placed - 1);
    // In a 320-point bar with views 50 and 70 wide around one flexible space, the share is 320 -
    // 24 - 120 - 8 = 168: the views start at 12 and 238, and the second ends at 308. When the
    // items are too wide the share is 0 and the row runs past the right margin.
    double share = flexible ? std::max(0.0, b.width() - 2 * kMargin - used - gaps) / flexible : 0;
    double x = b.x() + kMargin;
    bool first = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isFlexibleSpace()) {
            x += share;
            continue;
        }
        // Fixed spaces take a gap like views do, which matches the `placed - 1` gaps counted
        // above.
        if (!first)
            x += kGap;
        first = false;
        if (!shown_[i]) {
            x += items_[i]->width();
            continue;
        }
        Rect f = shown_[i]->frame();
        shown_[i]->setFrame({ x, b.y() + (b.height() - f.height()) / 2, f.width(), f.height() });
        x += f.width();
    }
}

void Toolbar::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    painter.fillRect(b, barTint_);
    painter.fillRect({ b.x(), b.y(), b.width(), 0.5 }, Color::white(0, 0.3));
}

} // namespace ui
