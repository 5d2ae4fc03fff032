#pragma once

#include "shared/view/BaseImageView.h"

#include <memory>

// The picture grid of a class circle post: the base grid with larger tiles, so
// three of them fill the post's text column (a third of the screen less the
// author's column and margins, rounded up). One picture keeps the base size.
class MessageImageView : public BaseImageView {
public:
    static std::shared_ptr<MessageImageView> create();
    std::string className() const override { return "MessageImageView"; }

    ui::Size moreSizeWithCount(double count) const override;

    // The height this grid takes for the list; 0 for an empty or missing list.
    static double calcHeight(const DataItemArrayPtr& list);
};
