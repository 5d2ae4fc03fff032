#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

class DataSilentLoader;

namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

// The download of a courseware for points: the cost question, then success
// or not enough points (which leads to the points rules). The service
// charges the points and keeps the file for the PC side. While a download
// is asked for, "下载" takes no second tap; a reply that never reached the
// service (a failed connection) keeps the cost question with its message,
// and only the service's refusal shows the points state.
class CoursewareDownloadView : public ui::View {
public:
    enum : int { kActionDownload = 1, kActionPointRules = 2 };
    using Block = std::function<void(const DataItemPtr&)>;

    // Shown over the window for `from`, the page asking: the point rules open from it.
    static std::shared_ptr<CoursewareDownloadView> showCoursewareDownloadView(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& detail);
    ~CoursewareDownloadView() override;
    std::string className() const override { return "CoursewareDownloadView"; }

    // The cost text for a record: "下载本课件需%d个积分", never below 0.
    static std::string costText(const DataItem& detail);
    static std::string pointRulesUrl();

    const DataItemPtr& detail() const { return detail_; }
    void setDetail(const DataItemPtr& detail) { detail_ = detail; }
    const Block& MyBlock() const { return myBlock_; }
    void setMyBlock(Block block) { myBlock_ = std::move(block); }

    void show();
    void onAction();
    void onDownload();
    void changeToSuccess(const DataItemPtr& replyDetail);
    void changeToIntegrateLack();
    void onClose();

    int actionId() const { return actionId_; }
    const std::shared_ptr<ui::Label>& closeLabel() const { return closeLabel_; }
    const std::shared_ptr<ui::Label>& actionLabel() const { return actionLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::ImageView>& cartoon() const { return cartoon_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
    const std::shared_ptr<ui::View>& maskView() const { return mask_; }
    const std::shared_ptr<ui::View>& panel() const { return panel_; }

private:
    std::weak_ptr<ui::ViewController> from_;
    void build();
    void centreMessage();

    // The courseware asked for; the download reply is written into it.
    DataItemPtr detail_;
    Block myBlock_;
    int actionId_ = kActionDownload;
    std::string message_;
    bool shown_ = false;
    std::shared_ptr<DataSilentLoader> loader_;
    bool downloading_ = false;
    std::shared_ptr<ui::View> mask_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> closeLabel_;
    std::shared_ptr<ui::Label> actionLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::ImageView> cartoon_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::Label> tipsLabel_;
};
