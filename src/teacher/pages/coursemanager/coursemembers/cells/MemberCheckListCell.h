#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the course and student check lists: a check picture and one line
// of title. A disabled record's row takes no touches and shows at half opacity.
class MemberCheckListCell : public FlatTableCell {
public:
    std::string className() const override { return "MemberCheckListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& checkImageView() const { return checkImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    // The record key the title shows.
    virtual const char* titleKey() const = 0;

private:
    std::shared_ptr<ui::ImageView> checkImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
