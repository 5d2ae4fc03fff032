#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// One class circle post, fetched afresh, with its praise and comment area
// ("班级圈详情"). Opened with a post record or a new-interaction record; it
// closes itself when that post is deleted.
class CircleMessageDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    // Pushes a page for the record onto `from`'s stack.
    static std::shared_ptr<CircleMessageDetailViewController> openCircleMessageDetailView(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record);

    // Fetches the post and shows it.
    virtual void loadData();
    // Shows the post as the page's only row.
    void show(const DataItemPtr& post);
    void onDelete(const os::Notification& notification);

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const DataItemPtr& detail() const { return detail_; }
    void setDetail(const DataItemPtr& record);
    // The post's id, taken from the record when the page was given it.
    const std::string& msgId() const { return msgId_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
    DataItemPtr detail_;
    std::string msgId_;
};
