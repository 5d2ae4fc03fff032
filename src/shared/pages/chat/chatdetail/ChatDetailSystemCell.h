#pragma once

#include "kit/listview/DataTableCell.h"

namespace ui {
class Label;
}

// A centred system line of a conversation, with its time above it.
class ChatDetailSystemCell : public DataTableCell {
public:
    std::string className() const override { return "ChatDetailSystemCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

private:
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
