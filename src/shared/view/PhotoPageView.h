#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <string>

// The paged strip of the picture banner; its own data source.
class PhotoPageView : public ui::CollectionView, public ui::CollectionViewDataSource {
public:
    static std::shared_ptr<PhotoPageView> create(const ui::Rect& frame);
    explicit PhotoPageView(const ui::Rect& frame);
    std::string className() const override { return "PhotoPageView"; }

    // The page records; the strip reloads.
    void setupData(const DataItemArrayPtr& items);
    const DataResultPtr& photoItems() const { return photoItems_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    DataResultPtr photoItems_;
};
