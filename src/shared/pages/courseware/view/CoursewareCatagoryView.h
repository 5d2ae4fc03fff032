#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"

#include "platform/ui/View.h"

#include <memory>

class CoursewareCatagoryViewDelegate;
class DataSilentLoader;
class ListView;

// A two-level subject picker over the service's subject tree: first-level
// entries on the left, the marked one's second-level entries on the right.
// Picking a right entry tells the delegate and closes; a touch anywhere else
// cancels. The tree is asked for once, at creation (again on a tap on the
// error text); showing and closing only add and remove the picker.
class CoursewareCatagoryView : public ui::View, public ListViewDelegate, public EventLoadingViewDelegate {
public:
    static constexpr double kMaskTop = 108;
    static constexpr int kSubjectTreeType = 3;
    static constexpr const char* kEmptyTreeText = "服务器小弟开小差了，点击可重试";

    static std::shared_ptr<CoursewareCatagoryView> create(std::weak_ptr<CoursewareCatagoryViewDelegate> delegate);
    std::string className() const override { return "CoursewareCatagoryView"; }

    void show();
    void close();
    void onCancel();

    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    const std::shared_ptr<ui::View>& listBackground() const { return listBackground_; }
    const std::shared_ptr<ui::View>& handleStrip() const { return handleStrip_; }
    const std::shared_ptr<EventLoadingView>& loadingView() const { return loadingView_; }
    // Null until a reply with entries has come.
    const std::shared_ptr<ListView>& leftListView() const { return leftListView_; }
    const std::shared_ptr<ListView>& rightListView() const { return rightListView_; }
    bool isLoading() const { return loader_ != nullptr; }

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate: a tap on the error text asks again.
    void reloadByEventLoadingView(EventLoadingView&) override { loadCoursewareCatagoryData(); }

private:
    void build();
    void loadCoursewareCatagoryData();
    void setupListView();
    void setupRightViewData();
    void layout();
    std::shared_ptr<ListView> makeList(const ui::Rect& frame, bool left);

    std::weak_ptr<CoursewareCatagoryViewDelegate> delegate_;
    std::shared_ptr<ui::View> backdrop_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ui::View> listBackground_;
    std::shared_ptr<ui::View> handleStrip_;
    std::shared_ptr<EventLoadingView> loadingView_;
    std::shared_ptr<ListView> leftListView_;
    std::shared_ptr<ListView> rightListView_;
    std::shared_ptr<DataSilentLoader> loader_;
    DataItemArrayPtr tree_;
};
