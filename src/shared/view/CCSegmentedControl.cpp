/*
 * A segmented control made of tappable labels with a stain view that slides behind the selected
 * one. Inserting, removing, retitling and selecting change the label list or the selected index
 * and then lead to `layoutSubviews`, which alone spaces the labels and moves the stain. Label
 * colours follow once the stain has arrived. Labels are told apart by identity, since their
 * indexes shift as segments come and go.
 */
#include "CCSegmentedControl.h"

#include "DefaultStainView.h"
#include "kit/category/NSString+Conversion.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Path.h"

#include <algorithm>

namespace {

constexpr double kInsertAnimation = 0.4;
constexpr double kStainAnimation = 0.2;

} // namespace

CCSegmentedControl::CCSegmentedControl()
    : ui::Control({ 0, 0, 200, 44 })
{
}

std::shared_ptr<CCSegmentedControl> CCSegmentedControl::init()
{
    auto control = std::make_shared<CCSegmentedControl>();
    control->commonSetup();
    return control;
}

std::shared_ptr<CCSegmentedControl> CCSegmentedControl::initWithItems(const std::vector<std::string>& titles)
{
    auto control = init();
    for (std::size_t i = 0; i < titles.size(); ++i)
        control->insertSegmentWithTitle(titles[i], i, false);
    return control;
}

void CCSegmentedControl::commonSetup()
{
    items_.clear();
    selectedSegmentIndex_ = -1;
    segmentTextColor_ = ui::Color::white();
    selectedSegmentTextColor_ = NSStringConversion::toColor("666666");
    // Old subviews go before the stain is installed below; the other way round this loop would
    // remove the stain as well.
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    setAutoresizingMask(ui::FlexibleWidth);
    fillColor_ = ui::Color(0.961, 0.961, 0.961, 1);
    // The base class's setter is named explicitly because this class's own `setBackgroundColor`
    // stores the fill that `draw` paints. The view itself stays clear.
    ui::View::setBackgroundColor(ui::Color::clear());
    layer().shadowRadius = 2;
    auto stain = std::make_shared<DefaultStainView>();
    stain->setBackgroundColor(NSStringConversion::toColor("00ab6e"));
    setSelectedStainView(stain);
}

// A replacement takes over the old stain's frame and its place in the stack, so it stays behind
// the labels. The old stain is removed last because it marks the insertion position. The first
// stain goes to the very back.
void CCSegmentedControl::setSelectedStainView(std::shared_ptr<ui::View> stain)
{
    if (selectedStainView_) {
        stain->setFrame(selectedStainView_->frame());
        insertSubviewBelow(stain, selectedStainView_.get());
        selectedStainView_->removeFromSuperview();
    } else {
        insertSubview(stain, 0);
    }
    selectedStainView_ = std::move(stain);
    setNeedsLayout();
}

void CCSegmentedControl::insertSegmentWithTitle(const std::string& title, std::size_t index, bool animated)
{
    auto label = ui::Label::create();
    // Layout sets the alpha back to 1, so an animated insertion fades in.
    label->setAlpha(0);
    label->setText(title);
    label->setTextColor(segmentTextColor_);
    label->setFont(ui::Font::boldSystemFont(16));
    label->setBackgroundColor(ui::Color::clear());
    label->setUserInteractionEnabled(true);
    // The pointer serves only as an identity to compare in `handleSelect`. Capturing the shared
    // pointer would let the label's own recogniser keep the label alive.
    const ui::Label* raw = label.get();
    label->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [raw](CCSegmentedControl& self, ui::GestureRecognizer&) { self.handleSelect(raw); })));
    label->sizeToFit();

    // An index past the end appends: 9 with two segments becomes 2.
    index = std::min(index, items_.size());
    if (index < items_.size()) {
        // The new label starts at the centre of the one it displaces and moves from there to its
        // own slot.
        label->setCenter(items_[index]->center());
        insertSubviewBelow(label, items_[index].get());
        items_.insert(items_.begin() + static_cast<long>(index), label);
    } else {
        label->setCenter({ bounds().size.width / 2, bounds().size.height / 2 });
        addSubview(label);
        items_.push_back(label);
    }
    // Read as unsigned, "no selection" (-1) is above every index: the first
    // segment inserted into a control without one becomes the selected one.
    if (static_cast<unsigned long>(selectedSegmentIndex_) >= index)
        ++selectedSegmentIndex_;
    // Calling the layout inside the animation block animates the neighbours moving aside along
    // with the fade.
    if (animated)
        ui::View::animate(kInsertAnimation, [this] { layoutSubviews(); });
    else
        setNeedsLayout();
}

void CCSegmentedControl::removeSegmentAtIndex(std::size_t index, bool animated)
{
    if (items_.empty())
        return;
    // Past the end means the last segment. With segment 2 selected, removing 0 moves the selection
    // to 1, which is still the same label; removing 2 itself selects the one before it. Removing a
    // selected segment 0 leaves -1, no selection.
    index = std::min(index, items_.size() - 1);
    // With no selection there is nothing to shift.
    if (selectedSegmentIndex_ >= 0 && static_cast<unsigned long>(selectedSegmentIndex_) >= index)
        --selectedSegmentIndex_;
    auto label = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    if (animated) {
        // The label has already left `items_`, so the layout closes the gap while it fades. The
        // captured shared pointer keeps it alive until it is taken off the view.
        ui::View::animate(
            kInsertAnimation,
            [this, label] {
                label->setAlpha(0);
                layoutSubviews();
            },
            [label](bool) { label->removeFromSuperview(); });
    } else {
        label->removeFromSuperview();
        setNeedsLayout();
    }
}

void CCSegmentedControl::removeAllSegments()
{
    for (auto& label : items_)
        label->removeFromSuperview();
    items_.clear();
    // The selected index stays; the layout reads one past the end as no selection.
    setNeedsLayout();
}

void CCSegmentedControl::setTitle(const std::string& title, std::size_t index)
{
    if (items_.empty())
        return;
    auto& label = items_[std::min(index, items_.size() - 1)];
    label->setText(title);
    // Layout spaces the labels by their current widths, so the width must match the new title
    // first.
    label->sizeToFit();
    setNeedsLayout();
}

std::string CCSegmentedControl::titleForSegmentAtIndex(std::size_t index) const
{
    if (items_.empty())
        return {};
    return items_[std::min(index, items_.size() - 1)]->text();
}

// The index is stored without a range check, because layout treats a negative or too large one as
// no selection. Setting it from code sends no `ValueChanged`; only a tap does.
void CCSegmentedControl::setSelectedSegmentIndex(long index)
{
    if (index == selectedSegmentIndex_)
        return;
    selectedSegmentIndex_ = index;
    setNeedsLayout();
}

void CCSegmentedControl::setBackgroundImage(ui::ImagePtr image)
{
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

void CCSegmentedControl::setBackgroundColor(const ui::Color& color)
{
    fillColor_ = color;
    setNeedsDisplay();
}

void CCSegmentedControl::drawSelectedMaskAtPosition(double)
{
    // The position is ignored. A background image is painted in place of the fill, so no repaint
    // is requested while one is set.
    if (backgroundImage_)
        return;
    setNeedsDisplay();
}

void CCSegmentedControl::handleSelect(const ui::Label* label)
{
    auto it = std::find_if(items_.begin(), items_.end(), [label](const auto& item) { return item.get() == label; });
    // A label that was removed but is still fading out is no longer in the list, so a tap on it is
    // ignored.
    if (it == items_.end())
        return;
    setSelectedSegmentIndex(it - items_.begin());
    setNeedsLayout();
    // Sent even when the tapped segment was already selected.
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void CCSegmentedControl::colourLabels()
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setTextColor(
            static_cast<long>(i) == selectedSegmentIndex_ ? selectedSegmentTextColor_ : segmentTextColor_);
    drawSelectedMaskAtPosition(0);
}

void CCSegmentedControl::layoutSubviews()
{
    ui::Control::layoutSubviews();
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    double total = 0;
    for (const auto& label : items_)
        total += static_cast<float>(label->frame().size.width);
    // The free width is split into equal gaps, one before each label and one after the last.
    // Labels 40 and 70 wide in 200 leave gaps of 30 and start at 30 and 100. The added one also
    // keeps the divisor above zero when there are no segments.
    const double gap = (width - total) / static_cast<double>(items_.size() + 1);
    double x = gap;
    const double middle = height / 2;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& label = items_[i];
        label->setAlpha(1);
        const double w = label->frame().size.width;
        if (static_cast<long>(i) == selectedSegmentIndex_) {
            label->sizeToFit();
            const auto size = label->frame().size;
            label->setFrame({ x + size.width / 2 - size.width / 2, middle - size.height / 2, size.width, size.height });
        } else {
            // An unselected label fills the control's height, so its tap area does too, while the
            // selected one shrinks to its text for the stain to wrap.
            label->setFrame({ x, 0, w, height });
        }
        x += label->frame().size.width + gap;
    }
    // An empty list ends here as well, whatever index is stored, so the lookup below stays in
    // range.
    if (selectedSegmentIndex_ < 0 || selectedSegmentIndex_ >= static_cast<long>(items_.size())) {
        selectedStainView_->setHidden(false);
        drawSelectedMaskAtPosition(0);
        return;
    }
    const auto f = items_[static_cast<std::size_t>(selectedSegmentIndex_)]->frame();
    // The stain reaches 4 past the text at each side and 8 above and below. A label 40 by 20 at
    // (30, 12) gives a stain 48 by 36 at (26, 4), with a corner radius of 18.
    const ui::Rect target { f.origin.x - 4, f.origin.y - 8, f.size.width + 8, f.size.height + 16 };
    auto stain = selectedStainView_;
    // A stain that is hidden or has an empty frame has no visible place to slide from, so it is
    // put straight at the target.
    const bool slide = !stain->isHidden() && !stain->frame().isEmpty();
    auto done = os::bindWeak(this, [](CCSegmentedControl& self, bool) { self.colourLabels(); });
    if (slide) {
        ui::View::animate(
            kStainAnimation,
            [stain, target] {
                stain->setFrame(target);
                stain->layer().cornerRadius = target.size.height / 2;
            },
            done);
    } else {
        ui::View::performWithoutAnimation([stain, target] {
            stain->setFrame(target);
            stain->layer().cornerRadius = target.size.height / 2;
        });
        colourLabels();
    }
}

void CCSegmentedControl::draw(ui::Painter& painter, const ui::Rect& rect)
{
    if (backgroundImage_) {
        // The image replaces both the base drawing and the fill.
        painter.drawImage(*backgroundImage_, rect);
        return;
    }
    ui::Control::draw(painter, rect);
    painter.fillPath(ui::Path::rect(bounds()), fillColor_);
}
