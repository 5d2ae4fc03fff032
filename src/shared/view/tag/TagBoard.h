#pragma once

#include "SKTag.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SKTagButton;

namespace ui {
class GestureRecognizer;
}

// A board's delegate; the board keeps it but taps go to `clickTagAtIndex`.
class TagBoardDelegate {
public:
    virtual ~TagBoardDelegate() = default;
    virtual void tagIndex(ui::View& sender, const std::string& tag, int index) { }
};

// Orange tags from a list of records ("value"), placed frame by frame and
// wrapped at the board's width. A tap opens the courseware list of that tag
// unless `clickTagAtIndex` handles it. `calcHeight` measures the height its
// tags need before a board exists.
class TagBoard : public ui::View {
public:
    explicit TagBoard(const ui::Rect& frame);
    static std::shared_ptr<TagBoard> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "TagBoard"; }

    // About 24 points high tags: the vertical padding of a 12-point line.
    static double topPadding();
    // The look of one of its tags (`pressed` adds the orange pressed colour).
    static SKTagPtr makeTag(const std::string& text, bool pressed = true);
    // The height tags of the list need at width `width` (0 for an empty list).
    static double calcHeight(const DataItemArrayPtr& items, double width);

    void setItems(const DataItemArrayPtr& items);
    DataItemArrayPtr items() const { return items_; }
    void layout();
    void addTag(const SKTagPtr& tag);
    void removeAllTags();
    const std::vector<SKTagPtr>& tags() const { return tags_; }

    ui::EdgeInsets padding;
    int lineSpace = 10;
    double insets = 15;
    double preferredMaxLayoutWidth = 0;
    // Answers yes when it handled the tap of that record.
    std::function<bool(const DataItemPtr&)> clickTagAtIndex;
    std::weak_ptr<TagBoardDelegate> delegate;

private:
    void onTag(ui::GestureRecognizer& recognizer);

    // Held: the tags it shows and opens (a list read from a reply lives
    // only while someone holds it).
    DataItemArrayPtr items_;
    std::vector<SKTagPtr> tags_;
};
