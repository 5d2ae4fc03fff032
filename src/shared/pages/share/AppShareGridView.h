#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>

// The three channels of the invitation page in one centred row: WeChat chat, WeChat
// Moments and QQ zone. A tap checks the channel, asks the service for the
// invitation content and shares it to that channel.
class AppShareGridView : public ui::CollectionView,
                         public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegate {
public:
    explicit AppShareGridView(const ui::Rect& frame);
    // The frame's width is used; its height becomes `viewHeight`.
    static std::shared_ptr<AppShareGridView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "AppShareGridView"; }

    static double iconMargin();
    static double cellSize();
    static double cellPadding();
    static double viewHeight();

    void bindData();
    const DataResultPtr& entries() const { return entries_; }
    // What a tap on the channel of that share type does.
    void shareToType(std::int32_t shareType);

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView&, ui::IndexPath indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    void setUp();

    DataResultPtr entries_;
};
