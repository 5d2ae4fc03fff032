#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CheckGridView;
class DataSilentLoader;
class ListView;
class TwoTitleView;

namespace ui {
class Button;
class Label;
class ViewTimer;
} // namespace ui

// The class teacher's board of today's morning check: the class's children
// grouped by status under a scrolling strip of the service's counts. The
// teacher selects children in any groups, taps a status to move them there
// and submits the moves in one request; each submission reloads the board.
class TeacherCheckDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr int kGroupCount = 6;
    // Labels and submitted keys of the groups, in group order (codes 0 to 4,
    // then every other code).
    static constexpr std::array<const char*, kGroupCount> kGroupTitles { "未到", "健康", "给药", "观察", "劝回",
        "请假" };
    static constexpr std::array<const char*, kGroupCount> kGroupKeys { "nocome", "health", "dose", "watch", "back",
        "leave" };
    // The group each status of the picker moves children into.
    static constexpr std::array<int, kGroupCount> kPickerGroup { 4, 2, 0, 3, 5, 1 };
    // The strip moves 20 points a second: kStripStep a hundredth of a
    // second, drawn kStripStepsPerFrame of them at a time (25 frames a second).
    static constexpr double kStripStep = 0.2;
    static constexpr int kStripStepsPerFrame = 4;
    static constexpr double kStripLeft = 12;

    static std::shared_ptr<TeacherCheckDetailViewController> openTeacherCheckDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& classId, const std::string& className,
        const std::string& schoolId);
    ~TeacherCheckDetailViewController() override;
    std::string className() const override { return "TeacherCheckDetailViewController"; }

    // The group of a status code.
    static int groupOf(int status);

    void loadMorningCheckData();
    void reGroupListViewData(const DataResultPtr& result);
    void processDetailData(const DataResultPtr& result);
    void reloadData();
    void setupNewData(const DataItemArrayPtr& list, const std::string& title);
    void repeatScroll();
    void OnClassDetail();
    // The submit button: the children moved since the last load, by status.
    void onClick();
    // The status picker's tap: the selected children move to that status.
    void onStatusPicked(int pickerIndex);
    // Adds the group's children missing from the baseline of `index` under `key`.
    void pickup(const std::string& key, const DataItemArrayPtr& group, DataItem& into, int index);
    static bool itemExistAt(const DataItem& item, const DataItemArrayPtr& list);
    // Takes the selected children out of the group, unselected, in order.
    DataItemArrayPtr checkedItems(const DataItemArrayPtr& group);
    DataItemArrayPtr getCheckItems();
    // The object the submit button would send; empty when nothing moved.
    DataItemPtr movedChildren();
    void closeViewController(bool animated = true) override;

    // ListViewDelegate: the board has no list loader of its own.
    bool loadData(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& classId() const { return classId_; }
    const std::string& classNameText() const { return classNameText_; }
    const std::string& schoolId() const { return schoolId_; }
    const DataItemArrayPtr& itemArray(int group) const { return itemArrays_[std::size_t(group)]; }
    const std::shared_ptr<ui::Label>& stripLabel() const { return label_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<CheckGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    std::int64_t num() const { return num_; }
    bool stripRunning() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void onReply(const DataResultPtr& result);
    void stopStrip();
    std::string stripText() const;

    std::string classId_;
    std::string classNameText_;
    std::string schoolId_;
    std::array<DataItemArrayPtr, kGroupCount> itemArrays_;
    std::array<DataItemArrayPtr, kGroupCount> origin_;
    std::string backCount_;
    std::string medicineCount_;
    std::string nonArriveCount_;
    std::string observeCount_;
    std::string leaveCount_;
    std::string healthCount_;
    std::int64_t num_ = 0;
    std::shared_ptr<ui::ViewTimer> timer_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> stripView_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> submitButton_;
    std::shared_ptr<CheckGridView> gridView_;
    std::shared_ptr<DataSilentLoader> loader_;
    std::shared_ptr<DataSilentLoader> sender_;
};
