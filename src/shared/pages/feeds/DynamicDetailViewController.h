#pragma once

#include "FeedDetailViewController.h"

#include <cstdint>
#include <memory>

class DynamicDetailView;

// A campus news item or activity with its comments ("校园动态" or "校园活动"),
// read with "activity/getActivcityInfo". Each time the page goes out of view
// it writes the counts of the last reply into the record it was opened with,
// so the opener's row shows them when its list is drawn again.
class DynamicDetailViewController : public FeedDetailViewController {
public:
    static constexpr const char* kDynamicDetailViewControllerNotify = "DynamicDetailViewControllerNotify";
    static constexpr std::int32_t kRelatedType = 3;

    // Pushes the page for the post (type 1 news, 2 activity) from `from`.
    static std::shared_ptr<DynamicDetailViewController> openDynamicDetailViewControllerWithType(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t type, const DataItemPtr& item);

    std::string className() const override { return "DynamicDetailViewController"; }
    std::int32_t type() const { return type_; }
    std::shared_ptr<DynamicDetailView> detailView() const;

    void viewWillDisappear(bool animated) override;
    // Writes the shown post's counts and praise into the opener's record.
    void writeBackCounts();

protected:
    void viewDidLoad() override;
    DataSilentLoaderPtr requestDetail(ApiCallback callback) override;
    DataSilentLoaderPtr requestAddComment(const std::string& content, ApiCallback callback) override;
    std::shared_ptr<ui::View> createHeader() override;
    void fillHeader(const DataItemPtr& record) override;
    DataItemPtr firstHeaderRecord(const DataResult& reply) override;
    SectionData::CellClass commentCellClass() const override;
    std::string commentedNotify() const override { return kDynamicDetailViewControllerNotify; }
    bool announcesCommentBeforeClosingInput() const override { return true; }

private:
    std::int32_t type_ = 1;
};
