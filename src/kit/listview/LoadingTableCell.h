#pragma once

#include "kit/listview/DataTableCell.h"

class UILoadingView;

// The row of a section whose load runs: a gray spinner and "Loading".
// Not selectable.
class LoadingTableCell : public DataTableCell {
public:
    std::string className() const override { return "LoadingTableCell"; }

    void bindCellView() override;
    void bindCellData() override;
    const std::shared_ptr<UILoadingView>& loadingView() const { return loadingView_; }
    const std::string& loadingText() const { return loadingText_; }
    void setLoadingText(std::string text) { loadingText_ = std::move(text); }

protected:
    // Frames the loading view for the row.
    virtual void placeLoadingView();

private:
    std::shared_ptr<UILoadingView> loadingView_;
    std::string loadingText_;
};
