#pragma once

#include "CoursewareLook.h"

#include "kit/listview/FlatTableCell.h"

#include <memory>

class CommonStarView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// The fixed-height row of the courseware home: title, stars, range, school
// and author, the three counts and the cover on the right.
class CoursewareListCell : public FlatTableCell {
public:
    static constexpr double kHeight = 120;

    std::string className() const override { return "CoursewareListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& rangeLabel() const { return rangeLabel_; }
    const std::shared_ptr<ui::Label>& schoolLabel() const { return schoolLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<CommonStarView>& starView() const { return starView_; }
    const std::shared_ptr<ui::ImageView>& pictureView() const { return pictureView_; }
    const CoursewareLook::CountRow& counts() const { return counts_; }

private:
    std::shared_ptr<ui::ImageView> pictureView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<CommonStarView> starView_;
    std::shared_ptr<ui::Label> rangeLabel_;
    std::shared_ptr<ui::Label> schoolLabel_;
    std::shared_ptr<ui::View> divider_;
    std::shared_ptr<ui::Label> authorLabel_;
    CoursewareLook::CountRow counts_;
};
