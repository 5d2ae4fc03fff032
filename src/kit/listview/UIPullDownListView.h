#pragma once

#include "kit/listview/UIPullListView.h"

class UIPullDownHeaderView;

// A pull list with the kit's pull-down header; its page hears the pull
// events when it adopts UIPullDownListViewDelegate.
class UIPullDownListView : public UIPullListView {
public:
    explicit UIPullDownListView(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    std::string className() const override { return "UIPullDownListView"; }

    void setCtrl(const std::weak_ptr<ListViewDelegate>& ctrl) override;
    void setPullHeaderView(const std::shared_ptr<ui::View>& view) override;
    void stopLoading() override;
    const std::shared_ptr<UIPullDownHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }

protected:
    void didCreate() override;

private:
    std::shared_ptr<UIPullDownHeaderView> refreshHeaderView_;
};
