#pragma once

#include "platform/ui/CollectionView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

// The board's status picker: six fixed statuses, three to a row. A tap
// tells the owner the index of the status.
class CheckGridView : public ui::CollectionView,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegate {
public:
    static constexpr std::array<const char*, 6> kTitles { "劝回", "给药", "未到", "观察", "请假", "健康" };

    static std::shared_ptr<CheckGridView> create(const ui::Rect& frame);
    explicit CheckGridView(const ui::Rect& frame);
    std::string className() const override { return "CheckGridView"; }

    // The owner's tap callback, with the picked index.
    void setOnTap(std::function<void(int)> onTap) { onTap_ = std::move(onTap); }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;

private:
    void setUp();

    std::function<void(int)> onTap_;
};
