#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One comment under a school post: the writer's head picture, the name, the
// date at the right edge and the whole text below the name; "-" stands for
// an empty name, date or text. Never lower than 70.
class DynamicDetailCommentCell : public FlatTableCell {
public:
    static constexpr double kMinHeight = 70;

    std::string className() const override { return "DynamicDetailCommentCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static double heightForComment(const DataItem& comment, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& pubdate() const { return pubdate_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> pubdate_;
    std::shared_ptr<ui::Label> content_;
};
