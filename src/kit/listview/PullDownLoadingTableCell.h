#pragma once

#include "kit/listview/LoadingTableCell.h"

// A loading row for a pull-down list: it steps aside (no height, no
// spinner) while the header shows its own spinner for the first page,
// unless the list is at its bottom.
class PullDownLoadingTableCell : public LoadingTableCell {
public:
    std::string className() const override { return "PullDownLoadingTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    void bindCellView() override;
    void bindCellData() override;

protected:
    void placeLoadingView() override;

private:
    static bool headerRefreshing(ListView& listView);
};
