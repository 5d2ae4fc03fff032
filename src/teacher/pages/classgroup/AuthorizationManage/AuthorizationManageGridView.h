#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <string>

// The four rights of one parent (news, activities, notices, tasks) as
// toggles. A tap flips the right in the parent's record itself, records its
// position there and posts "AuthorizationManagePositionChange" with it.
class AuthorizationManageGridView : public ui::CollectionView,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate {
public:
    static constexpr const char* kPositionChange = "AuthorizationManagePositionChange";

    struct Right {
        const char* flag;
        const char* title;
        const char* icon;
        const char* iconLight;
    };
    // The rights in tile order (position 0 to 3).
    static const Right kRights[4];

    static std::shared_ptr<AuthorizationManageGridView> create(const ui::Rect& frame = {});
    explicit AuthorizationManageGridView(const ui::Rect& frame);
    std::string className() const override { return "AuthorizationManageGridView"; }

    // Binds the tiles to a parent's record.
    void setupData(const DataItemPtr& record);
    const DataItemPtr& record() const { return record_; }
    const DataItemArrayPtr& tiles() const { return tiles_; }
    // A tap on tile `index`.
    void toggle(int index);

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    void setUp();

    DataItemPtr record_;
    DataItemArrayPtr tiles_;
};
