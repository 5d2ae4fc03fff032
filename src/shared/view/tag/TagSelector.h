#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class SKTagView;
class TagSelectorDelegate;

namespace ui {
class ScrollView;
}

// A popup of candidate tags ("tagValue") in a white bordered panel under an
// anchor view: a tap on a tag tells the delegate and closes the popup, a tap
// anywhere else closes it without a choice. It keeps itself alive while shown.
class TagSelector : public ui::View {
public:
    TagSelector();
    explicit TagSelector(const ui::Rect& frame);
    static std::shared_ptr<TagSelector> create();
    std::string className() const override { return "TagSelector"; }

    // A popup under `anchor` (also its delegate when it is one), already shown.
    static std::shared_ptr<TagSelector> showTagSelector(
        const std::shared_ptr<ui::View>& anchor, const DataItemArrayPtr& items);

    void show();
    void showTags();
    void onClose();

    void setDelegate(std::weak_ptr<TagSelectorDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TagSelectorDelegate> delegate() const { return delegate_.lock(); }
    const DataItemArrayPtr& items() const { return items_; }
    void setItems(DataItemArrayPtr items) { items_ = std::move(items); }
    int selectorSize() const { return selectorSize_; }
    void setSelectorSize(int size) { selectorSize_ = size; }
    const ui::Rect& originFrame() const { return originFrame_; }
    void setOriginFrame(const ui::Rect& frame) { originFrame_ = frame; }

    const std::shared_ptr<ui::View>& maskView() const { return mask_; }
    const std::shared_ptr<SKTagView>& tagView() const { return tagView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

private:
    void build();

    std::shared_ptr<ui::View> mask_;
    std::shared_ptr<SKTagView> tagView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    int selectorSize_ = 0;
    std::weak_ptr<TagSelectorDelegate> delegate_;
    DataItemArrayPtr items_;
    ui::Rect originFrame_;
    bool held_ = false;
};
