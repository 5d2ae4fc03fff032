#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
class View;
} // namespace ui

// One comment under a class circle post: the writer's round picture, name
// and text ("回复 NAME: TEXT" for a reply). A long press offers to copy the
// text.
class CircleCommentCell : public DataTableCell {
public:
    std::string className() const override { return "CircleCommentCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's height for the entry in a comment list `listWidth` wide,
    // cached in the entry's "cellHeight".
    static double heightForEntry(DataItem& entry, double listWidth);
    // The text a row shows for the entry.
    static std::string shownText(const DataItem& entry);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    void longPressGestureUpdated(ui::GestureRecognizer& recognizer);
    // Copies the comment's own text, without the reply prefix.
    void toPasteboard();

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& nickName() const { return nickName_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<ui::View>& line() const { return line_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> nickName_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::View> line_;
};
