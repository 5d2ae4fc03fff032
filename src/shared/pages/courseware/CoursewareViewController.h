#pragma once

#include "view/CoursewareRankViewDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/PhotoPageControlViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CoursewareRankView;
class CoursewareTopView;
class DataSilentLoader;
class ListView;
class MenuBar;
class PhotoPageControlView;

// The entry page of the courseware library: a banner, the famous-school and
// expert tiles, a bar of three drop-down filters (range, subject, rank) and
// the paged list of courseware. A pick in one menu reverts the titles of the
// menus it replaces and forgets their ids, so what the list asks for is what
// the bar shows.
class CoursewareViewController : public BaseViewController,
                                 public PhotoPageControlViewDelegate,
                                 public ListViewDelegate,
                                 public CoursewareRankViewDelegate {
public:
    // List types of "courseware/getCoursewareList".
    enum : std::int32_t { kTypeRangeSubject = 1, kTypeTag = 2, kTypeFamous = 3, kTypeRank = 4 };
    static constexpr double kMenuBarHeight = 44;

    ~CoursewareViewController() override;
    std::string className() const override { return "CoursewareViewController"; }

    // The dictionary type of a menu's drop-down (24 range, 26 subject, 25 rank).
    static std::int32_t dictTypeForMenu(int index);

    void onSearch();
    void showOption(int index);
    void relocateList();
    void loadCoursewareData();
    void setTransparent();

    // CoursewareRankViewDelegate
    void onCoursewareRankView(CoursewareRankView& view, const DataItemPtr& pickedItem) override;
    void onCancelCoursewareRankView() override;
    // PhotoPageControlViewDelegate
    void onTapPageControlView(PhotoPageControlView& view, int position, const DataItemPtr& data) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ListView&, int) override { return kMenuBarHeight; }
    std::optional<std::shared_ptr<ui::View>> viewForHeaderInSection(ListView&, int) override;

    std::int32_t type() const { return type_; }
    const std::optional<std::string>& rankId() const { return rankId_; }
    const std::optional<std::string>& rangeId() const { return rangeId_; }
    const std::optional<std::string>& catagoryId() const { return catagoryId_; }
    int newMenuIndex() const { return newMenuIndex_; }
    int originMenuIndex() const { return originMenuIndex_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<MenuBar>& menuBar() const { return menuBar_; }
    const std::shared_ptr<CoursewareRankView>& rankView() const { return rankView_; }
    const std::shared_ptr<PhotoPageControlView>& banner() const { return banner_; }
    const std::shared_ptr<CoursewareTopView>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildHeaderView();
    void applyMenuLooks();

    std::int32_t type_ = kTypeRank;
    std::optional<std::string> rankId_;
    std::optional<std::string> rangeId_;
    std::optional<std::string> catagoryId_;
    int newMenuIndex_ = 0;
    int originMenuIndex_ = -1;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<PhotoPageControlView> banner_;
    std::shared_ptr<CoursewareTopView> topView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<MenuBar> menuBar_;
    std::shared_ptr<CoursewareRankView> rankView_;
    std::shared_ptr<DataSilentLoader> bannerLoader_;
    std::optional<ui::Color> barTint_;
    std::optional<ui::Color> previousBarTint_;
};
