#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ListView;

// The user's courseware store: what they downloaded and what they uploaded.
class CoursewareDownorUploadViewController : public BaseViewController, public ListViewDelegate {
public:
    std::string className() const override { return "CoursewareDownorUploadViewController"; }

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
};
