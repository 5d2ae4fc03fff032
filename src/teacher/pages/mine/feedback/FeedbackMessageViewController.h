#pragma once

#include "teacher/pages/classgroup/NewMessage/NewMessageViewController.h"

// The new replies to the user's feedback posts ("消息"); a row opens its post.
// Replies to a post deleted elsewhere leave at once.
class FeedbackMessageViewController : public NewMessageViewController {
public:
    std::string className() const override { return "FeedbackMessageViewController"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onDelete(const os::Notification& notification) override;
};
