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

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_)
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    updateLooks();
}

void CollectionViewCell::updateLooks()
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews()
{
    Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_)
        backgroundView_->setFrame(b);
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(b);
}

} // namespace ui
