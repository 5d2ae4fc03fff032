#pragma once

#include "kit/listview/ErrorTableCell.h"

// The row of a finished section that holds nothing: the server's message or
// the page's text, else "Data is empty!". A tap refreshes the section.
class EmptyTableCell : public ErrorTableCell {
public:
    std::string className() const override { return "EmptyTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static std::string getErrorMessage(ListView& listView, int section);

protected:
    std::string message() override;
};
