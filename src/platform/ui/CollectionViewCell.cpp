/*
 * Keeps an item's look in step with its state: the selected background shows while the cell is
 * selected or highlighted, and a change of either flag or of that view applies this again.
 */
#include "CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier))
    , contentView_(std::make_shared<View>())
{
    addSubview(contentView_);
}

std::string CollectionViewCell::debugState() const
{
    std::string s = View::debugState();
    if (!reuseIdentifier_.empty())
        s += (s.empty() ? "" : " ") + std::string("reuse=") + reuseIdentifier_;
    if (selected_)
        s += " selected";
    return s;
}

void CollectionViewCell::setSelected(bool selected)
{
    selected_ = selected;
    updateLooks();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    updateLooks();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    backgrounds_.setSelectedBackground(*this, std::move(view));
    // The new view has a hidden flag of its own, so the current state is applied to it.
    updateLooks();
}

void CollectionViewCell::updateLooks()
{
    backgrounds_.showSelected(selected_ || highlighted_);
}

void CollectionViewCell::prepareForReuse()
{
    // These are the virtual setters, so subclass overrides get reset as well.
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews()
{
    Rect b = bounds();
    contentView_->setFrame(b);
    backgrounds_.layout(b);
}

} // namespace ui
