/*
 * Shows tags as buttons in wrapped lines or on a single line, and reports taps by index. tags_ and
 * the subviews run in parallel, so the same index must mean the same tag in both; adding other
 * subviews would break this. Changes to tags or settings clear didSetup_, and the next
 * layoutSubviews works out new frames through layoutTags. intrinsicContentSize uses the same
 * function, so it can be asked before any layout has run.
 */
#include "SKTagView.h"

#include "SKTagButton.h"

#include "kit/category/UIView+Misc.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

SKTagView::SKTagView()
    : SKTagView(ui::Rect {})
{
}

SKTagView::SKTagView(const ui::Rect& frame)
    : ui::View(frame)
{
}

std::shared_ptr<SKTagView> SKTagView::create(const ui::Rect& frame)
{
    return std::make_shared<SKTagView>(frame);
}

// Works from left to right, comparing each tag's natural end with the preferred width. Take
// padding 12, insets 15, line space 10, width 200 and tags of 80, 70 and 60 by 30. The second ends
// at 92 + 15 + 70 = 177, and with the right padding 189 fits. The third would need 264, so it
// starts a new line at y 52. The size is 189 x 94.
SKTagView::Layout SKTagView::layoutTags(const std::vector<ui::Size>& sizes, const Settings& s)
{
    Layout out;
    if (sizes.empty())
        return out;
    const auto& pad = s.padding;
    const bool wrapping = !s.singleLine && s.preferredMaxLayoutWidth > 0;
    // A tag never reaches past the right padding of the view.
    const double rightLimit = s.viewWidth > 0 ? s.viewWidth - pad.right : 0;
    // Only the frame is narrowed. lineEnd and the reported size go on using natural widths.
    auto clamp = [&](ui::Rect frame) {
        if (wrapping && rightLimit > 0 && frame.maxX() > rightLimit)
            frame.size.width = std::max(0.0, rightLimit - frame.x());
        return frame;
    };

    double lineEnd = pad.left + sizes[0].width;
    double maxLineEnd = lineEnd;
    double height = pad.top + sizes[0].height;
    int lines = 1;
    out.frames.push_back(clamp({ pad.left, pad.top, sizes[0].width, sizes[0].height }));
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        const auto& size = sizes[i];
        const ui::Rect previous = out.frames.back();
        const double candidate = lineEnd + s.insets + size.width;
        if (!wrapping || pad.right + candidate <= s.preferredMaxLayoutWidth) {
            // Same line, vertically centred on the previous tag.
            const double y = previous.y() + (previous.size.height - size.height) / 2;
            out.frames.push_back(clamp({ previous.maxX() + s.insets, y, size.width, size.height }));
            lineEnd = candidate;
        } else {
            out.frames.push_back(clamp({ pad.left, previous.maxY() + s.lineSpace, size.width, size.height }));
            lineEnd = pad.left + size.width;
            height += s.lineSpace + size.height;
            ++lines;
        }
        maxLineEnd = std::max(maxLineEnd, lineEnd);
    }
    if (wrapping) {
        out.size = { std::max(maxLineEnd + pad.right, pad.left), height + pad.bottom };
    } else {
        // Without wrapping, the width is the sum of paddings, gaps and tags, and the first tag
        // sets the height. The three tags above would give 24 + 30 + 210 = 264 by 54. The early
        // return for no tags keeps size() - 1 from wrapping around.
        double width = pad.left + pad.right + s.insets * double(sizes.size() - 1);
        for (const auto& size : sizes)
            width += size.width;
        out.size = { width, pad.top + pad.bottom + sizes[0].height };
    }
    return out;
}

SKTagView::Settings SKTagView::settings() const
{
    Settings s;
    s.padding = padding_;
    s.insets = insets_;
    s.lineSpace = lineSpace_;
    s.preferredMaxLayoutWidth = preferredMaxLayoutWidth_;
    s.singleLine = singleLine_;
    s.viewWidth = bounds().size.width;
    return s;
}

// The tap handler holds the view weakly, as the view already owns the button.
std::shared_ptr<SKTagButton> SKTagView::makeButton(const SKTagPtr& tag)
{
    auto button = SKTagButton::buttonWithTag(tag);
    UIViewMisc::setTapGesture(*button, {},
        os::bindWeak(this, [](SKTagView& self, ui::GestureRecognizer& recognizer) { self.onTag(recognizer); }));
    // The tag's own flag decides whether it takes touches.
    button->setUserInteractionEnabled(tag->enable);
    return button;
}

void SKTagView::addTag(const SKTagPtr& tag)
{
    addSubview(makeButton(tag));
    tags_.push_back(tag);
    didSetup_ = false;
    setNeedsLayout();
}

// An index at or past the end appends. Otherwise button and tag go in at the same index to keep
// the two lists parallel.
void SKTagView::insertTag(const SKTagPtr& tag, std::size_t index)
{
    if (index >= tags_.size()) {
        addTag(tag);
        return;
    }
    insertSubview(makeButton(tag), index);
    tags_.insert(tags_.begin() + std::ptrdiff_t(index), tag);
    didSetup_ = false;
    setNeedsLayout();
}

// Matches by pointer, not by text, and removes only the first match; an unknown tag is ignored.
void SKTagView::removeTag(const SKTagPtr& tag)
{
    auto it = std::find(tags_.begin(), tags_.end(), tag);
    if (it == tags_.end())
        return;
    removeTagAtIndex(std::size_t(it - tags_.begin()));
}

void SKTagView::removeTagAtIndex(std::size_t index)
{
    if (index >= tags_.size())
        return;
    tags_.erase(tags_.begin() + std::ptrdiff_t(index));
    if (index < subviews().size()) {
        // The local copy keeps the button alive while it is taken out of the subview list.
        auto view = subviews()[index];
        view->removeFromSuperview();
    }
    didSetup_ = false;
    setNeedsLayout();
}

void SKTagView::removeAllTags()
{
    tags_.clear();
    // Removes every subview, not just tag buttons; the loop ends because each removal shortens the
    // list.
    while (!subviews().empty()) {
        auto view = subviews().back();
        view->removeFromSuperview();
    }
    didSetup_ = false;
    setNeedsLayout();
}

std::shared_ptr<SKTagButton> SKTagView::buttonAtIndex(std::size_t index) const
{
    return index < subviews().size() ? std::dynamic_pointer_cast<SKTagButton>(subviews()[index]) : nullptr;
}

ui::Size SKTagView::intrinsicContentSize() const
{
    std::vector<ui::Size> sizes;
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (auto button = buttonAtIndex(i))
            sizes.push_back(button->naturalSize());
    auto s = settings();
    // No view width means no clamping: the result tells what the tags need, not what the present
    // bounds allow.
    s.viewWidth = 0;
    return layoutTags(sizes, s).size;
}

void SKTagView::setPreferredMaxLayoutWidth(double width)
{
    // layoutSubviews calls this on each wrapping pass, so an unchanged width must not mark the
    // layout stale or request another pass.
    if (width == preferredMaxLayoutWidth_)
        return;
    preferredMaxLayoutWidth_ = width;
    didSetup_ = false;
    setNeedsLayout();
}

// In wrapping mode the actual width replaces any preferred width set from outside; in single-line
// mode that value is left alone.
void SKTagView::layoutSubviews()
{
    if (!singleLine_)
        setPreferredMaxLayoutWidth(bounds().size.width);
    updateWrappingConstrains();
    ui::View::layoutSubviews();
}

// Does nothing while the frames are current. With no tags it returns without setting didSetup_, so
// the first tag added still gets laid out.
void SKTagView::updateWrappingConstrains()
{
    if (didSetup_ || tags_.empty())
        return;
    std::vector<ui::Size> sizes;
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (auto button = buttonAtIndex(i))
            sizes.push_back(button->naturalSize());
    const auto layout = layoutTags(sizes, settings());
    for (std::size_t i = 0; i < layout.frames.size(); ++i)
        if (auto button = buttonAtIndex(i))
            button->setFrame(layout.frames[i]);
    ++layoutRuns_;
    didSetup_ = true;
}

void SKTagView::onTag(ui::GestureRecognizer& recognizer)
{
    if (recognizer.state() != ui::GestureState::Ended)
        return;
    auto* tapped = recognizer.view();
    const auto& views = subviews();
    // The position among the subviews doubles as the tag index. Returning right after the callback
    // means the list is not read again once the callback may have changed it.
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i].get() == tapped) {
            if (didClickTagAtIndex_)
                didClickTagAtIndex_(i);
            return;
        }
    }
}
