#pragma once

#include "kit/listview/DataTableCell.h"

namespace ui {
class Label;
}

// The row after a failed load: the server's message or the page's text, else
// "Data loading error, please click retry!". A tap retries (the list decides).
class ErrorTableCell : public DataTableCell {
public:
    std::string className() const override { return "ErrorTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static std::string getErrorMessage(ListView& listView, int section);

    void bindCellView() override;
    void bindCellData() override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }

protected:
    // The message of this cell's class for its row.
    virtual std::string message();
    // Frames the label once its text is set.
    virtual void placeLabel();

private:
    std::shared_ptr<ui::Label> label_;
};
