#pragma once

#include "kit/category/KeyboardNotificationsDelegate.h"
#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

class ShareViewDelegate;

namespace ui {
class Button;
}

// The share sheet: a white panel of channel icons sliding up over a dimmed
// window, with "取消分享" under the icons. It is shown once, keeps itself
// alive while shown, tells its delegate the chosen channel (0 for a cancel)
// as soon as it starts closing, and then removes itself from the window.
class ShareView : public ui::View,
                  public ui::CollectionViewDataSource,
                  public ui::CollectionViewDelegate,
                  public KeyboardNotificationsDelegate {
public:
    ShareView();
    ~ShareView() override;
    // Full screen, with the three standard channels.
    static std::shared_ptr<ShareView> create();
    std::string className() const override { return "ShareView"; }

    void setDelegate(std::weak_ptr<ShareViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // On, in this edition, puts "家园共育" (type 3) in front of the channels.
    void setShowShareORV(bool show);
    bool showShareORV() const { return showShareORV_; }

    void show();
    void close() { close(0); }
    void close(std::int32_t shareType);
    bool isShowing() const { return onShow_; }

    // Geometry from the screen width.
    static double iconMargin();
    static double cellSize();
    static double cellPadding();
    static double viewHeight();

    const DataResultPtr& entries() const { return entries_; }
    const std::shared_ptr<ui::View>& maskView() const { return mask_; }
    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::CollectionView>& gridView() const { return grid_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }

    // Grid data source and delegate.
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView&, ui::IndexPath indexPath) override;
    bool shouldSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;

private:
    void build();
    void fillEntries();
    void placePanelBottom(double bottom);

    std::shared_ptr<ui::View> mask_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::CollectionView> grid_;
    std::shared_ptr<ui::Button> cancel_;
    DataResultPtr entries_;
    bool onShow_ = false;
    bool shown_ = false;
    bool showShareORV_ = false;
    std::weak_ptr<ShareViewDelegate> delegate_;
    bool held_ = false;
};
