#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
} // namespace ui

// One leave note: the child's framed picture and name, when it was written,
// the reason on one line, the period "start--end", and the button that
// acknowledges a waiting note ("知道了") or says it was answered ("已回复").
// Every row is as high as the others.
class TeacherManageCell : public DataTableCell {
public:
    // The "status" of a note waiting for the teacher, and of an acknowledged one.
    static constexpr int kStatusWaiting = 1;
    static constexpr int kStatusAnswered = 2;

    std::string className() const override { return "TeacherManageCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void setupButtonView();
    void onClick(ui::Control& sender);

    const std::shared_ptr<ui::ImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<ui::ImageView>& iconBackImage() const { return iconBackImage_; }
    const std::shared_ptr<ui::Label>& userName() const { return userName_; }
    const std::shared_ptr<ui::Label>& postTime() const { return postTime_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<ui::Label>& date() const { return date_; }
    const std::shared_ptr<ui::Button>& respond() const { return respond_; }
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }

private:
    std::shared_ptr<ui::ImageView> userIcon_;
    std::shared_ptr<ui::ImageView> iconBackImage_;
    std::shared_ptr<ui::Label> userName_;
    std::shared_ptr<ui::Label> postTime_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Label> date_;
    std::shared_ptr<ui::Button> respond_;
    std::shared_ptr<ui::ImageView> line_;
};
