#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// The school's meal plans, ten posts a page, newest as the server orders
// them; "发布" opens the publish form. A post published anywhere reloads the
// list from its first page at once.
class RecipePickerViewController : public BaseViewController,
                                   public ListViewDelegate,
                                   public UIPullDownListViewDelegate {
public:
    static constexpr const char* kRecipePublishSuccessNotify = "RecipePublishSuccessNotify";
    static constexpr std::uint32_t kPageSize = 10;

    ~RecipePickerViewController() override;
    std::string className() const override { return "RecipePickerViewController"; }

    // The list again from page 1.
    void needRefreshData();
    void headerRereshing();

    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListView> listView_;
};
