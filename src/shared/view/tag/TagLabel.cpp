/*
 * A tap opens the selector at once when a non-empty candidate list is still alive; otherwise the
 * data source is asked, and its answer opens the selector or shows a tip. The label passes itself
 * as both anchor and delegate, so the choice comes back through `tagIndex`, which sets the text
 * and passes the index on.
 */
#include "TagLabel.h"

#include "TagSelector.h"

#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"

namespace {

constexpr const char* kLabelNoCandidates = "无候选数据";

} // namespace

TagLabel::TagLabel(const ui::Rect& frame)
    : ui::Label(frame)
{
}

std::shared_ptr<TagLabel> TagLabel::initWithFrame(const ui::Rect& frame)
{
    auto label = std::make_shared<TagLabel>(frame);
    std::weak_ptr<TagLabel> weak = label;
    UIViewMisc::setTapGesture(*label, {}, [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->onTouch();
    });
    return label;
}

void TagLabel::openSelector(const DataItemArrayPtr& items)
{
    TagSelector::showTagSelector(os::sharedSelf(this), items);
}

void TagLabel::onTouch()
{
    // The list is held weakly and may have expired since the last tap; an expired list counts as
    // an empty one and is fetched again.
    if (auto items = items_.lock(); items && items->size() > 0) {
        openSelector(items);
        return;
    }
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        Tips::showTipsAutoHidden(kLabelNoCandidates);
        return;
    }
    Tips::showTips("加载中...");
    const bool answered
        = dataSource->callback(*this, os::bindWeak(this, [](TagLabel& self, const DataItemArrayPtr& items) {
              self.items_ = items;
              if (items && items->size() > 0) {
                  Tips::hiddenAllTips();
                  self.openSelector(items);
              } else {
                  Tips::showTipsAutoHidden(kLabelNoCandidates);
              }
          }));
    if (!answered)
        Tips::showTipsAutoHidden(kLabelNoCandidates);
}

void TagLabel::tagIndex(TagSelector&, const std::string& tag, int index)
{
    // The text changes first, so a delegate that reads the label sees the new tag.
    setText(tag);
    if (auto delegate = delegate_.lock())
        delegate->index(*this, index);
}
