#pragma once

#include "GroupManagerUserViewDelegate.h"

#include "kit/listview/FlatTableCell.h"

#include <memory>

class ChatGroupHomeViewController;
class GroupManagerUserView;

// The row of the group settings that holds the members grid; it keeps the
// grid's delete mode and members in step with the page.
class GroupUserListCell : public FlatTableCell, public GroupManagerUserViewDelegate {
public:
    std::string className() const override { return "GroupUserListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    void changedDeleteMode(GroupManagerUserView& view, bool isDeleteMode) override;
    void changedItems(GroupManagerUserView& view, const DataItemArrayPtr& items) override;
    void onGroupManagerUserViewHeightChanged(GroupManagerUserView& view) override;

    const std::shared_ptr<GroupManagerUserView>& gridView() const { return gridView_; }

private:
    std::shared_ptr<ChatGroupHomeViewController> page() const;

    std::shared_ptr<GroupManagerUserView> gridView_;
};
