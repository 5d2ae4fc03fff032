#pragma once

#include "kit/data/model/DataValue.h"
#include "shared/view/ShareNiceCommentButtonViewDelegate.h"

#include "platform/ui/View.h"

#include <memory>

class DynamicDetailViewController;
class RecipeGridView;
class ShareNiceCommentButtonView;

namespace ui {
class Button;
class Label;
} // namespace ui

// The head of a school post's detail page: the title and the whole text on
// as many lines as they need, the posting time, the pictures, for an
// activity its start time, enrolment deadline and enrolment button, and the
// share, praise and comment bar. It sizes itself to what it shows.
class DynamicDetailView : public ui::View, public ShareNiceCommentButtonViewDelegate {
public:
    static constexpr const char* kDynamicDetailViewAddNiceNotify = "DynamicDetailViewAddNiceNotify";

    // The header at 0, 0, screen width x 10, its views built.
    static std::shared_ptr<DynamicDetailView> init();
    std::string className() const override { return "DynamicDetailView"; }

    // Fills and lays out the header from the post record and sets its height.
    void setupData(const DataItemPtr& record);
    void setViewController(const std::weak_ptr<DynamicDetailViewController>& page) { viewController_ = page; }
    // The enrolment button's action.
    void onJoin();

    // ShareNiceCommentButtonViewDelegate
    void finishAddNiceWithDataItem(const DataItemPtr& record) override;
    void finishAddComment() override;

    const DataItemPtr& dynamicData() const { return dynamicData_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& postTime() const { return postTime_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<ui::Label>& startTime() const { return startTime_; }
    const std::shared_ptr<ui::Label>& endTime() const { return endTime_; }
    const std::shared_ptr<ui::Button>& addjoin() const { return addjoin_; }
    const std::shared_ptr<RecipeGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ShareNiceCommentButtonView>& buttonView() const { return buttonView_; }

private:
    void build();

    DataItemPtr dynamicData_;
    std::weak_ptr<DynamicDetailViewController> viewController_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> postTime_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Label> startTime_;
    std::shared_ptr<ui::Label> endTime_;
    std::shared_ptr<ui::Button> addjoin_;
    std::shared_ptr<RecipeGridView> gridView_;
    std::shared_ptr<ShareNiceCommentButtonView> buttonView_;
};
