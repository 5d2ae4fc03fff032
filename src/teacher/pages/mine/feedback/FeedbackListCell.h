#pragma once

#include "teacher/pages/classgroup/CircleMessageCell.h"

// A feedback post, drawn like a class circle post; praise and comments go
// with type 9, "删除" deletes through the feedback operation, and the
// author's picture opens nothing.
class FeedbackListCell : public CircleMessageCell {
public:
    static constexpr std::int32_t kFeedbackRelatedType = 9;

    std::string className() const override { return "FeedbackListCell"; }

    void bindCellData() override;
    void onClickFaceIconTap() override;
    void deleteMessage(ui::Control& sender) override;

    std::int32_t praiseType() const { return praiseType_; }
    std::int32_t commentType() const { return commentType_; }
};
