#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// One line of a courseware's contents: "index、type —— name".
class FileListCell : public DataTableCell {
public:
    static constexpr double kHeight = 18;

    std::string className() const override { return "FileListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }
    static std::string textFor(const DataItem& record);

    void bindCellView() override;
    void bindCellData() override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
};
