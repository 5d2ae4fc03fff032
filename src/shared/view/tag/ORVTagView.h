#pragma once

#include "SKTagView.h"

#include "kit/data/model/DataValue.h"

#include <memory>

class ORVTagViewDelagate;

// Grey tags made from a list of records ("value"), wrapped at the view's
// width; a tap tells the delegate the tag's text. The view sizes itself to
// its tags.
class ORVTagView : public SKTagView {
public:
    explicit ORVTagView(const ui::Rect& frame);
    static std::shared_ptr<ORVTagView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ORVTagView"; }

    // The look of one of its tags.
    static SKTagPtr makeTag(const std::string& text);

    void setItems(const DataItemArrayPtr& items);
    DataItemArrayPtr items() const { return items_; }
    // Held weakly: a delegate that goes away is simply no longer told.
    void setDelegate(std::weak_ptr<ORVTagViewDelagate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ORVTagViewDelagate> delegate() const { return delegate_.lock(); }

private:
    // Held: the tags it shows (a list read from a reply lives only while
    // someone holds it).
    DataItemArrayPtr items_;
    std::weak_ptr<ORVTagViewDelagate> delegate_;
};
