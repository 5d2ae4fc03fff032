#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A course comment: avatar, name, date and text ("-" for what is missing).
class CourseDetailCommentCell : public DataTableCell {
public:
    static constexpr double kMinimumHeight = 56;

    std::string className() const override { return "CourseDetailCommentCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static double heightForContent(const std::string& content, double listWidth);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

private:
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
