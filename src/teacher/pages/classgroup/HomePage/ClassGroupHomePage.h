#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include "platform/ui/Geometry.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class DataSilentLoader;
class ListView;
class UIPullDownListView;

namespace os {
class Timer;
}
namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// The class circle of the session's class ("班级圈"): a header of entry icons
// with unread badges, a lace strip and, when someone praised or commented on
// the user's posts, a tip that leads to those interactions; below it the
// class's posts. The page polls the unread counts every 30 s from its
// creation until it leaves the navigation, and once more each time it
// appears; a headmaster's view of a class is made with `masterEnter` set and
// never polls. The camera button starts a picture or short-video post.
//
// This page has no icons of its own: a subclass adds them in `initItems`
// and opens their pages in `onTouch`.
class ClassGroupHomePage : public BaseViewController, public ListViewDelegate, public UIPullDownListViewDelegate {
public:
    static constexpr double kPollInterval = 30;
    static constexpr double kIconHeight = 78;
    static constexpr double kLaceTop = 156;
    static constexpr double kLaceHeight = 34;
    static constexpr int kBadgeLabelTag = 1000;
    static constexpr int kBadgeTag = 10000;
    static constexpr std::int32_t kCircleMessageType = 8;
    static constexpr std::uint32_t kPageSize = 10;

    ClassGroupHomePage() = default;
    ~ClassGroupHomePage() override;
    std::string className() const override { return "ClassGroupHomePage"; }

    // --- Icons
    // Starts an empty icon list; a subclass calls it first and adds its icons.
    virtual void initItems();
    // One icon: its title, picture path, tag and the key of its unread count (none for no badge).
    void addItem(const std::string& title, const std::string& icon, int tag, std::optional<std::string> key);
    virtual void onTouch(int tag) { }

    // --- New-interaction tip
    // Shows the tip for a record of "type" 8 (a `DataItemPtr` held in `record`).
    void showTips(const std::any& record);
    void showTips(const DataItemPtr& record);
    void onCloseTips();
    void showNewMessage();

    // --- Unread counts
    void updateUnreadMark();
    void updateUnreadMark(const DataItemPtr& counts);
    void updateIcon(int tag, int count);
    bool isPolling() const;

    // --- Header
    void createTableHeader();
    std::shared_ptr<ui::View> createTips();
    std::shared_ptr<ui::View> createIcon(int row, int column, int total, int max, int index);

    // --- Notifications and refresh
    void refreshViewController();
    void onDelete(const std::any& object);
    void newMessage(const std::any& object);
    void headerRereshing();
    // The camera button: a sheet of "小视频" and "照片".
    void onRightBar() override;

    // Stops the poll, then closes as every page does.
    void closeViewController(bool animated = true) override;

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void listViewDidScroll(ListView& listView) override;
    void listViewOnReloaded(ListView& listView) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;

    bool masterEnter() const { return masterEnter_; }
    void setMasterEnter(bool on) { masterEnter_ = on; }
    const std::shared_ptr<ui::View>& tableHeader() const { return tableHeader_; }
    void setTableHeader(std::shared_ptr<ui::View> header) { tableHeader_ = std::move(header); }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const DataItemArrayPtr& iconItems() const { return iconItems_; }
    ui::Size iconSize() const { return iconSize_; }
    double normalHeight() const { return normalHeight_; }
    double newTipsHeight() const { return newTipsHeight_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::ImageView>& tipsHeadIcon() const { return tipsHeadIcon_; }
    const std::shared_ptr<ui::View>& tipsView() const { return tipsView_; }

protected:
    // The row class of the feed.
    virtual SectionData::CellClass feedCellClass() const;
    // `masterEnter` is known at creation: the headmaster's view passes true,
    // so its timer is never scheduled.
    explicit ClassGroupHomePage(bool masterEnter)
        : masterEnter_(masterEnter)
    {
    }
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Popped by any way (back, swipe, a pop from elsewhere): the poll ends.
    void didMoveToParentViewController(ui::ViewController* parent) override;

private:
    void stopTimer();
    std::shared_ptr<SectionData> feedSection() const;
    void applyHeaderHeight(double height);

    ui::Size iconSize_ { 0, kIconHeight };
    double normalHeight_ = 0;
    double newTipsHeight_ = 0;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::ImageView> tipsHeadIcon_;
    std::shared_ptr<ui::View> tipsView_;
    std::shared_ptr<os::Timer> timerUpdate_;
    DataItemArrayPtr iconItems_;
    bool masterEnter_ = false;
    std::shared_ptr<ui::View> tableHeader_;
    std::shared_ptr<ListView> listView_;
};
