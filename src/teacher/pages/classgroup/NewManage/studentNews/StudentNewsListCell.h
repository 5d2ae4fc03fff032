#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class DividingView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the class news list: the cover picture, the title on up to two
// lines, the author and the time.
class StudentNewsListCell : public DataTableCell {
public:
    std::string className() const override { return "StudentNewsListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The height of a title in the system font of 15, wrapped to the screen width − 110.
    static double heightForString(const std::string& text);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::ImageView>& img() const { return img_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& teacher() const { return teacher_; }
    const std::shared_ptr<ui::Label>& time() const { return time_; }

protected:
    // Where the time label goes once sized; the activity row places it beside the author.
    virtual void placeTime();

private:
    std::shared_ptr<ui::ImageView> img_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> teacher_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<DividingView> dividing_;
};
