#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A school post (news or activity) in a list: its title, the start of its
// text and a line with the time, praises and comments.
// FIXME: the school feeds' full row (pictures, praise and comment buttons) is still to come.
class DynamicListViewCell : public FlatTableCell {
public:
    static constexpr double kHeight = 96;

    std::string className() const override { return "DynamicListViewCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& infoLabel() const { return infoLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> infoLabel_;
};
