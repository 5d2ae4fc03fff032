#pragma once

#include "teacher/pages/classgroup/NewMessage/CircleMessageDetailViewController.h"

// One feedback post, fetched afresh ("帖子详情"); opened with a post or a
// reply record, it closes when a post is deleted.
class MinePostsDetailViewController : public CircleMessageDetailViewController {
public:
    std::string className() const override { return "MinePostsDetailViewController"; }

    // Pushes a page for the record onto `from`'s stack.
    static std::shared_ptr<MinePostsDetailViewController> openMinePostsDetailView(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record);

    void loadData() override;
    // The post fetched: a reply's "feedBackId", else the record's own "id".
    const std::string& feedbackId() const { return feedbackId_; }

protected:
    void viewDidLoad() override;

private:
    std::string feedbackId_;
};
