#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <functional>
#include <memory>
#include <string>

// The grid of today's overview: one coloured tile a child, three to a row.
class ORVMorningCheckGirdView : public ui::CollectionView,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<ORVMorningCheckGirdView> create(const ui::Rect& frame);
    explicit ORVMorningCheckGirdView(const ui::Rect& frame);
    std::string className() const override { return "ORVMorningCheckGirdView"; }

    // Shows the list when it holds records; an empty or missing list leaves
    // the tiles shown before.
    void setupData(const DataItemArrayPtr& list);
    const DataResultPtr& gridData() const { return gridData_; }

    // The page that takes the taps.
    void setOnTap(std::function<void(int)> onTap) { onTap_ = std::move(onTap); }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;

private:
    void setUp();

    DataResultPtr gridData_;
    std::function<void(int)> onTap_;
};
