/*
 * Shows records as orange outlined tags, wrapped at the board's width, and sets its own height to
 * fit them. setItems rebuilds the buttons and calls layout at once, rather than waiting for a
 * layout pass. A tap is matched to its record by position and offered to clickTagAtIndex first; if
 * that does not handle it, the tag's courseware page opens. calcHeight predicts the height for a
 * given width without creating a board.
 */
#include "TagBoard.h"

#include "SKTagButton.h"
#include "SKTagView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "shared/util/SharedPages.h"

#include <algorithm>
#include <cmath>

TagBoard::TagBoard(const ui::Rect& frame)
    : ui::View(frame)
    , padding { 12, 12, 12, 12 }
{
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<TagBoard> TagBoard::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<TagBoard>(frame);
}

// Pads one line of size 12 text towards a height of 24, with at least 2 on each side. A line
// height of 15 gives 4.5, rounded up to 5; a line height of 22 gives 1, raised to 2.
double TagBoard::topPadding()
{
    const double line = StringLinesUtil::heightForLineNum(1, 12);
    return std::ceil(std::min(std::max((24 - line) / 2, 2.0), 20.0));
}

SKTagPtr TagBoard::makeTag(const std::string& text, bool pressed)
{
    auto tag = SKTag::tagWithText(text);
    const auto orange = NSStringConversion::toColor("#f98e18");
    tag->cornerRadius = 7;
    tag->borderColor = orange;
    tag->borderWidth = 1;
    tag->fontSize = 12;
    tag->textColor = orange;
    tag->bgColor = ui::Color::white();
    // Without this colour, SKTagButton falls back to a grey background while pressed.
    if (pressed)
        tag->bgColorHighlight = orange;
    const double vertical = topPadding();
    tag->padding = { vertical, 12, vertical, 12 };
    return tag;
}

// Measures throwaway buttons, so fonts and padding match real tags, and leaves the wrapping to
// SKTagView::layoutTags.
double TagBoard::calcHeight(const DataItemArrayPtr& items, double width)
{
    if (!items || items->size() == 0)
        return 0;
    std::vector<ui::Size> sizes;
    for (std::size_t i = 0; i < items->size(); ++i) {
        auto record = items->getItem(i);
        sizes.push_back(SKTagButton::buttonWithTag(makeTag(record ? record->getString("value") : std::string(), false))
                            ->naturalSize());
    }
    SKTagView::Settings settings;
    // These numbers have to agree with the board's own padding, insets and lineSpace, or the
    // predicted height will differ from what layout produces.
    settings.padding = { 12, 12, 12, 12 };
    settings.insets = 15;
    settings.lineSpace = 10;
    settings.preferredMaxLayoutWidth = width;
    return SKTagView::layoutTags(sizes, settings).size.height;
}

void TagBoard::setItems(const DataItemArrayPtr& items)
{
    items_ = items;
    removeAllTags();
    const std::size_t count = items ? items->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // An empty tag stands in for a missing record, because onTag uses the button's position as
        // the record index.
        auto record = items->getItem(i);
        addTag(makeTag(record ? record->getString("value") : std::string()));
    }
    layout();
}

// Does not place the button; layout has to run after the last tag is added, as setItems does.
void TagBoard::addTag(const SKTagPtr& tag)
{
    auto button = SKTagButton::buttonWithTag(tag);
    UIViewMisc::setTapGesture(*button, {},
        os::bindWeak(this, [](TagBoard& self, ui::GestureRecognizer& recognizer) { self.onTag(recognizer); }));
    button->setUserInteractionEnabled(tag->enable);
    addSubview(button);
    tags_.push_back(tag);
}

void TagBoard::removeAllTags()
{
    tags_.clear();
    while (!subviews().empty()) {
        auto view = subviews().back();
        view->removeFromSuperview();
    }
}

// Takes the width as given and changes only the height. With no tags or no width the board
// collapses to height 0 and hides, and a later call with tags shows it again.
void TagBoard::layout()
{
    preferredMaxLayoutWidth = bounds().size.width;
    auto frame = this->frame();
    if (tags_.empty() || preferredMaxLayoutWidth <= 0) {
        frame.size.height = 0;
        setFrame(frame);
        setHidden(true);
        return;
    }
    setHidden(false);
    double lineEnd = 0;
    ui::Rect previous;
    for (std::size_t i = 0; i < subviews().size(); ++i) {
        auto button = std::dynamic_pointer_cast<SKTagButton>(subviews()[i]);
        if (!button)
            continue;
        const auto size = button->naturalSize();
        ui::Rect placed;
        if (i == 0) {
            placed = { padding.left, padding.top, size.width, size.height };
            lineEnd = padding.left + size.width;
        } else {
            // With padding 12, insets 15 and width 200, a first tag of 100 ends at 112. A second
            // of 60 would end at 187, and 199 with the right padding, so it stays on the line; one
            // of 62 makes 201 and wraps.
            const double candidate = lineEnd + insets + size.width;
            if (padding.right + candidate <= preferredMaxLayoutWidth) {
                placed = { lineEnd + insets, previous.y(), size.width, size.height };
                lineEnd = candidate;
            } else {
                placed = { padding.left, previous.maxY() + lineSpace, size.width, size.height };
                lineEnd = padding.left + size.width;
            }
        }
        button->setFrame(placed);
        previous = placed;
    }
    // The last tag placed is on the lowest line, so its bottom edge decides the height.
    frame.size.height = previous.maxY() + padding.bottom;
    setFrame(frame);
}

// Acts only when the gesture has ended, and ignores a view that is no longer on the board.
void TagBoard::onTag(ui::GestureRecognizer& recognizer)
{
    if (recognizer.state() != ui::GestureState::Ended)
        return;
    const auto& views = subviews();
    auto it = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == recognizer.view(); });
    if (it == views.end())
        return;
    const auto& list = items_;
    auto record = list ? list->getItem(std::size_t(it - views.begin())) : nullptr;
    // The callback runs even when the record is null. Returning true means it handled the tap and
    // stops the default page from opening.
    if (clickTagAtIndex && clickTagAtIndex(record))
        return;
    if (record)
        SharedPages::links().showCoursewareOfTag(ControllerPresenter::presenterFor(*this), record);
}
