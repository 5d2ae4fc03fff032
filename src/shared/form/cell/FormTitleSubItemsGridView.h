#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>

// The chips of a sub-items row: a grid that does not scroll and sizes itself
// to its chips, packed in as many full rows as they need.
class FormTitleSubItemsGridView : public ui::CollectionView, public ui::CollectionViewDataSource {
public:
    static std::shared_ptr<FormTitleSubItemsGridView> init();
    static std::shared_ptr<FormTitleSubItemsGridView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "FormTitleSubItemsGridView"; }

    // Zero for no items or a width below one chip + 10.
    static ui::Size sizeForData(const DataItemArrayPtr& items, double maxWidth);
    static double heightForData(const DataItemArrayPtr& items, double maxWidth);
    void setupData(const DataItemArrayPtr& items, double maxWidth);

    const DataResultPtr& gridData() const { return gridData_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    DataResultPtr gridData_;
};
