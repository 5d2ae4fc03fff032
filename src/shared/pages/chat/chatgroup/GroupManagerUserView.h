#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>

class ChatGroupHomeViewController;
class GroupManagerUserViewDelegate;

// The members grid of a group chat's settings: a tile per member and, for
// users who may manage the group, an add tile and a remove tile. The remove
// tile turns on delete mode, where a tap on a member removes them from the
// group and a tap on empty space leaves the mode.
class GroupManagerUserView : public ui::CollectionView,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
public:
    static constexpr double kSpacing = 8;
    static constexpr const char* kDeletingTip = "正在删除用户...";

    static std::shared_ptr<GroupManagerUserView> create(double width);
    explicit GroupManagerUserView(double width);
    std::string className() const override { return "GroupManagerUserView"; }

    // The height that fits `members` (and the add and remove tiles the page
    // allows outside delete mode) in rows of four tiles.
    static double heightForGridData(const DataItemArrayPtr& members, bool isDeleteMode,
        const std::shared_ptr<ChatGroupHomeViewController>& parentCtrl, double maxWidth);

    void setupData(const DataItemArrayPtr& members, std::int32_t flag);
    void setUserItems(const DataItemArrayPtr& members) { setupData(members, flag_); }
    const DataItemArrayPtr& userItems() const { return userItems_; }
    bool isDeleteMode() const { return isDeleteMode_; }
    void setIsDeleteMode(bool isDeleteMode);
    std::int32_t flag() const { return flag_; }
    const DataResultPtr& gridData() const { return gridData_; }

    std::shared_ptr<ChatGroupHomeViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<ChatGroupHomeViewController>& page) { viewController_ = page; }
    void setGroupUserEventDelegate(std::weak_ptr<GroupManagerUserViewDelegate> delegate)
    {
        groupUserEventDelegate_ = std::move(delegate);
    }

    using ui::CollectionView::cellForItemAtIndexPath;
    using ui::CollectionView::numberOfItemsInSection;
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;
    void didTapEmptySpace(ui::CollectionView&, ui::Point point) override;

private:
    void rebuildTiles(const DataItemArrayPtr& members);
    void applyHeight();
    void removeMember(std::size_t position, const std::string& userId);
    void changeDeleteMode(bool isDeleteMode);

    DataResultPtr gridData_;
    DataItemArrayPtr userItems_;
    DataItemArrayPtr lastGiven_;
    // What the list held when it was last set up.
    DataItemArrayPtr lastGivenContent_;
    std::int32_t flag_ = 0;
    bool isDeleteMode_ = false;
    std::weak_ptr<ChatGroupHomeViewController> viewController_;
    std::weak_ptr<GroupManagerUserViewDelegate> groupUserEventDelegate_;
};
