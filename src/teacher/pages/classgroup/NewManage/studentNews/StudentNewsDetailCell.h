#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A comment under a news item or activity: head picture, name, time and one line of text.
class StudentNewsDetailCell : public DataTableCell {
public:
    std::string className() const override { return "StudentNewsDetailCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& teacher() const { return teacher_; }
    const std::shared_ptr<ui::Label>& time() const { return time_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> teacher_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::Label> content_;
};
