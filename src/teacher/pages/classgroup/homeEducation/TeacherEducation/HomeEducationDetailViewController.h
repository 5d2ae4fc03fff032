#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class DataSilentLoader;
class HomeEducationTopView;
class LaceView;
class ListView;

// The detail of one task. A home–school task ("家园共育") shows its name and
// text, how many parents have and have not completed it (each opening those
// parents) and the completion rate; an ordinary task ("普通任务") its text,
// owner and status. The detail is read once, when the page is built; a
// failed read says why and shows the page with empty texts and counts.
class HomeEducationDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    ~HomeEducationDetailViewController() override;
    std::string className() const override { return "HomeEducationDetailViewController"; }

    // Pushes the detail of the task record onto `from`'s stack.
    static std::shared_ptr<HomeEducationDetailViewController> openHomeEducationDetail(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& task);

    void viewDidLoad() override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const DataItemPtr& item() const { return item_; }
    void setItem(DataItemPtr item) { item_ = std::move(item); }
    int type() const { return type_; }
    const DataItemPtr& detailItem() const { return detailItem_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<HomeEducationTopView>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& textHeader() const { return textHeader_; }

private:
    void loadDetail();
    void onDetailLoaded(const DataResultPtr& result);
    void setupListView();
    void setupSectionData();
    void setupTopView();

    DataItemPtr item_;
    int type_ = 0;
    DataItemPtr detailItem_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<HomeEducationTopView> topView_;
    std::shared_ptr<ui::View> textHeader_;
    std::shared_ptr<LaceView> laceView_;
    std::shared_ptr<DataSilentLoader> loader_;
};
