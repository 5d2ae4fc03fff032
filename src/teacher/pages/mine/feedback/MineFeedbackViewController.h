#pragma once

#include "FeedbackViewController.h"

// "我的反馈": the user's own feedback posts, fetched afresh each time the
// page appears. It leaves the stored new-reply record alone.
class MineFeedbackViewController : public FeedbackViewController {
public:
    std::string className() const override { return "MineFeedbackViewController"; }

    void onRefreshView();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
