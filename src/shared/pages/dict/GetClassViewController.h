#pragma once

#include "GetClassViewControllerDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class ListView;

// Picks a class of one grade of one school. The list shows its loading row
// while the classes load and its error row when they could not be loaded (a
// tap on it asks again).
class GetClassViewController : public BaseViewController, public ListViewDelegate {
public:
    // Pushes the picker from `from`.
    static std::shared_ptr<GetClassViewController> openGetClassViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& gradeId, const std::string& schoolId,
        std::weak_ptr<GetClassViewControllerDelegate> delagate);

    ~GetClassViewController() override;
    std::string className() const override { return "GetClassViewController"; }

    const std::string& gradeId() const { return gradeId_; }
    void setGradeId(const std::string& id) { gradeId_ = id; }
    const std::string& schoolId() const { return schoolId_; }
    void setSchoolId(const std::string& id) { schoolId_ = id; }
    std::shared_ptr<GetClassViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GetClassViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    bool loadData(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void loadClasses();

    std::string gradeId_;
    std::string schoolId_;
    std::weak_ptr<GetClassViewControllerDelegate> delegate_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<DataSilentLoader> loader_;
};
