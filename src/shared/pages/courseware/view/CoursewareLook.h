#pragma once

#include "platform/ui/Color.h"

#include <memory>
#include <string>

class DataItem;

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// Small look helpers the courseware rows, cards and pages share.
namespace CoursewareLook {

// The colour of a "#RRGGBB" or "#AARRGGBB" text (black when it does not read).
ui::Color colour(const std::string& text);
// A count as the rows show it: the text itself, or "99+" once its value reaches 100.
std::string countText(const std::string& text);
// True for an http or https address with something after the scheme: only
// those are played or opened from a courseware's attachments.
bool isWebAddress(const std::string& url);
// A plain view of one colour.
std::shared_ptr<ui::View> strip(const std::string& colourText, double x, double y, double width, double height);
// The cover picture of a courseware record: "imgUrl" cut to 4:3, the default
// square picture while loading, on error and when there is no address.
void loadCover(const std::shared_ptr<ui::ImageView>& view, const std::string& url, double ratio = 4.0 / 3.0);

// The display-only row of like, download and comment counts: three buttons
// 20 high, each a fixed word and its count, laid side by side from x.
struct CountRow {
    std::shared_ptr<ui::Button> like;
    std::shared_ptr<ui::Button> download;
    std::shared_ptr<ui::Button> comment;
    std::shared_ptr<ui::Label> likeCount;
    std::shared_ptr<ui::Label> downloadCount;
    std::shared_ptr<ui::Label> commentCount;

    void build(ui::View& parent);
    // Fills the counts from the record and places the row with its top at y.
    void fill(const DataItem& record, double x, double y);
    double bottom() const;
};

} // namespace CoursewareLook
