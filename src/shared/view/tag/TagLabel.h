#pragma once

#include "TagSelectorDelegate.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>

class TagLabel;

// Fetches a tag label's candidates when it has none.
class TagLabelDataSource {
public:
    virtual ~TagLabelDataSource() = default;
    using Callback = std::function<void(const DataItemArrayPtr& items)>;
    // Calls `callback` once with the candidates; false when it does not answer.
    virtual bool callback(TagLabel& label, Callback callback) { return false; }
};

// Told which candidate a tag label took.
class TagLabelDelegate {
public:
    virtual ~TagLabelDelegate() = default;
    virtual void index(TagLabel& label, int index) { }
};

// A label that opens a tag selector under itself when tapped and shows the
// chosen tag as its text. Without candidates it asks its data source first.
class TagLabel : public ui::Label, public TagSelectorDelegate {
public:
    explicit TagLabel(const ui::Rect& frame);
    static std::shared_ptr<TagLabel> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "TagLabel"; }

    void onTouch();
    void tagIndex(TagSelector& selector, const std::string& tag, int index) override;

    DataItemArrayPtr items() const { return items_.lock(); }
    void setItems(const DataItemArrayPtr& items) { items_ = items; }
    void setDelegate(std::weak_ptr<TagLabelDelegate> delegate) { delegate_ = std::move(delegate); }
    void setDataSource(std::weak_ptr<TagLabelDataSource> dataSource) { dataSource_ = std::move(dataSource); }

private:
    void openSelector(const DataItemArrayPtr& items);

    // Held: the candidates it offers (a list read from a reply lives only
    // while someone holds it).
    // The candidates are the owner's (or the data source's): the label only borrows them.
    std::weak_ptr<DataItemArray> items_;
    std::weak_ptr<TagLabelDelegate> delegate_;
    std::weak_ptr<TagLabelDataSource> dataSource_;
};
