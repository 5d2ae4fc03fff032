#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class ListView;
class StudentInfoGridView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The arrival register of one class: the children coloured by whether they
// arrived, did not arrive or are not checked yet. In edit mode the teacher
// selects children and marks them arrived or not arrived in one request.
class MomingCheckViewController : public BaseViewController, public ListViewDelegate, public EventLoadingViewDelegate {
public:
    static std::shared_ptr<MomingCheckViewController> openMomingCheckViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& classId, const std::string& schoolId);
    ~MomingCheckViewController() override;
    std::string className() const override { return "MomingCheckViewController"; }

    void loadMomingCheckData();
    void setupTopView();
    std::shared_ptr<ui::View> setupHeadView();
    void setupBootView();
    void onEdit();
    void onSelectAll();
    // True when at least one child is selected; keeps their ids for the request.
    bool checkSelected();
    void arrived();
    void disArrive();

    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;

    const std::string& classId() const { return classId_; }
    const std::string& schoolId() const { return schoolId_; }
    bool selectAll() const { return selectAll_; }
    bool editing() const;
    const std::string& studentIds() const { return studentIds_; }
    const DataResultPtr& dataResult() const { return dataResult_; }
    const std::shared_ptr<ui::Button>& btnEdit() const { return btnEdit_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<StudentInfoGridView>& studentInfoGridView() const { return studentInfoGridView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::ImageView>& checkIcon() const { return checkIcon_; }
    const std::shared_ptr<ui::Button>& arriveBtn() const { return arriveBtn_; }
    const std::shared_ptr<ui::Button>& disArriveBtn() const { return disArriveBtn_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void mark(const char* operType);
    void showCheckIcon();

    std::string classId_;
    std::string schoolId_;
    DataResultPtr dataResult_;
    bool selectAll_ = true;
    std::string studentIds_;
    std::shared_ptr<ui::Button> btnEdit_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<StudentInfoGridView> studentInfoGridView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Label> checkAllLabel_;
    std::shared_ptr<ui::ImageView> checkIcon_;
    std::shared_ptr<ui::Button> arriveBtn_;
    std::shared_ptr<ui::Button> disArriveBtn_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<DataSilentLoader> loader_;
    std::shared_ptr<DataSilentLoader> sender_;
};
