/*
 * Turns a list of records into grey wrapped tags and reports the text of a tapped one. setItems
 * rebuilds the tags through the base class, installs a tap callback that maps the tag index back
 * to its record, and resizes the view to fit. That mapping relies on there being exactly one tag
 * per record, in list order.
 */
#include "ORVTagView.h"

#include "ORVTagViewDelagate.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/WeakSelf.h"

ORVTagView::ORVTagView(const ui::Rect& frame)
    : SKTagView(frame)
{
    setBackgroundColor(ui::Color::clear());
    setPadding({ 12, 12, 12, 12 });
    setInsets(15);
    setLineSpace(10);
}

std::shared_ptr<ORVTagView> ORVTagView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<ORVTagView>(frame);
}

SKTagPtr ORVTagView::makeTag(const std::string& text)
{
    auto tag = SKTag::tagWithText(text);
    tag->cornerRadius = 7;
    tag->borderColor = NSStringConversion::toColor("#e7e7e7");
    tag->borderWidth = 1;
    tag->fontSize = 15;
    tag->textColor = NSStringConversion::toColor("333333");
    tag->bgColor = NSStringConversion::toColor("f5f5f5");
    tag->padding = { 5, 12.5, 5, 12.5 };
    return tag;
}

// The wrap width is read from the current bounds before the frame is replaced at the end. A null
// or empty list leaves no tags and a zero size, with the origin kept.
void ORVTagView::setItems(const DataItemArrayPtr& items)
{
    items_ = items;
    setSingleLine(false);
    setPreferredMaxLayoutWidth(bounds().size.width);
    removeAllTags();
    const std::size_t count = items ? items->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto record = items->getItem(i);
        // A missing record still gets a tag, with empty text, so that later indexes stay in step
        // with the list.
        addTag(makeTag(record ? record->getString("value") : std::string()));
    }
    // The callback owns a reference to the list these tags were built from, while the view itself
    // is bound weakly to avoid a cycle.
    DataItemArrayPtr held = items;
    setDidClickTagAtIndex(os::bindWeak(this, [held](ORVTagView& self, std::size_t index) {
        if (!held)
            return;
        auto delegate = self.delegate_.lock();
        if (!delegate)
            return;
        auto record = held->getItem(index);
        delegate->tagValue(self, record ? record->getString("value") : std::string());
    }));
    auto frame = this->frame();
    frame.size = intrinsicContentSize();
    setFrame(frame);
}
