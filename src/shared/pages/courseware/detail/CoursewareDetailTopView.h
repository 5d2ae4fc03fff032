#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/View.h"

#include <memory>

class CommonStarView;
class CoursewareDetailViewController;
class TagBoard;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The head of a courseware's detail: cover, title, stars, point cost,
// school, author and range, tags and the bar of like, download and comment.
class CoursewareDetailTopView : public ui::View {
public:
    static std::shared_ptr<CoursewareDetailTopView> create(double width);
    std::string className() const override { return "CoursewareDetailTopView"; }

    // Fills the header from the detail record and sets its height.
    void setupData(const DataItemPtr& detail);
    // The header's height for a record at a width.
    static double heightFor(const DataItemPtr& detail, double width);
    // The download button's count text: "99+" above 99, the count from 1, "下载" at 0.
    static std::string downloadText(std::int64_t count);

    void setViewController(const std::weak_ptr<CoursewareDetailViewController>& page) { viewController_ = page; }

    const std::shared_ptr<ui::Button>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ui::Button>& downloadButton() const { return downloadButton_; }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    const std::shared_ptr<ui::Label>& likeLabel() const { return likeLabel_; }
    const std::shared_ptr<ui::ImageView>& likePicture() const { return likePicture_; }
    const std::shared_ptr<ui::Label>& downloadLabel() const { return downloadLabel_; }
    const std::shared_ptr<ui::Label>& commentLabel() const { return commentLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& pointLabel() const { return pointLabel_; }
    const std::shared_ptr<ui::ImageView>& diamond() const { return diamond_; }
    const std::shared_ptr<TagBoard>& tagBoard() const { return tagBoard_; }
    const std::shared_ptr<CommonStarView>& starView() const { return starView_; }

private:
    void build(double width);
    std::shared_ptr<ui::Button> barButton(double x, std::shared_ptr<ui::ImageView>& picture,
        std::shared_ptr<ui::Label>& label, void (CoursewareDetailViewController::*action)());

    std::weak_ptr<CoursewareDetailViewController> viewController_;
    std::shared_ptr<ui::ImageView> cover_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<CommonStarView> starView_;
    std::shared_ptr<ui::ImageView> diamond_;
    std::shared_ptr<ui::Label> pointLabel_;
    std::shared_ptr<ui::Label> schoolLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> rangeLabel_;
    std::shared_ptr<ui::View> divider1_;
    std::shared_ptr<ui::View> divider2_;
    std::shared_ptr<TagBoard> tagBoard_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Button> likeButton_;
    std::shared_ptr<ui::Button> downloadButton_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<ui::ImageView> likePicture_;
    std::shared_ptr<ui::ImageView> downloadPicture_;
    std::shared_ptr<ui::ImageView> commentPicture_;
    std::shared_ptr<ui::Label> likeLabel_;
    std::shared_ptr<ui::Label> downloadLabel_;
    std::shared_ptr<ui::Label> commentLabel_;
};
