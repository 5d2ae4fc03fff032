#pragma once

#include "SquareButtonViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"
#include "shared/view/PhotoPageControlViewDelegate.h"

#include <memory>

class PhotoPageControlView;
class SquareButtonView;
class SquareDetailViewController;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The header of a square post's page: the poster, the text, all the
// pictures in a paging banner, and the praise, comment and share buttons.
// It is screen wide; `setupData` sets its height.
class SquareDetailView : public ui::View, public SquareButtonViewDelegate, public PhotoPageControlViewDelegate {
public:
    static std::shared_ptr<SquareDetailView> create();
    SquareDetailView();
    std::string className() const override { return "SquareDetailView"; }

    // Shows the post (kept as the header's record) and fits the height to it.
    void setupData(const DataItemPtr& post);
    const DataItemPtr& post() const { return post_; }
    std::shared_ptr<SquareDetailViewController> viewController() const { return viewController_.lock(); }
    void setViewController(std::weak_ptr<SquareDetailViewController> page) { viewController_ = std::move(page); }

    void onTapSquareButtonView(SquareButtonView& button) override;
    void onTapPageControlView(PhotoPageControlView& view, int position, const DataItemPtr& data) override;
    void onIconTap();
    void onAddNice();
    void onAddComment();
    void onAddShare();

    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<PhotoPageControlView>& banner() const { return banner_; }
    const std::shared_ptr<SquareButtonView>& niceButton() const { return niceButton_; }
    const std::shared_ptr<SquareButtonView>& commentButton() const { return commentButton_; }
    const std::shared_ptr<SquareButtonView>& shareButton() const { return shareButton_; }

private:
    void build();

    DataItemPtr post_;
    std::weak_ptr<SquareDetailViewController> viewController_;
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<PhotoPageControlView> banner_;
    std::shared_ptr<ui::View> horizontalLine_;
    std::shared_ptr<SquareButtonView> niceButton_;
    std::shared_ptr<ui::View> verticalLine_;
    std::shared_ptr<SquareButtonView> commentButton_;
    std::shared_ptr<SquareButtonView> shareButton_;
    std::shared_ptr<ui::View> bottomLine_;
};
