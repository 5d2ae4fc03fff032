#pragma once

#include "kit/listview/FlatTableCell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the verification hub: the kind's title, "(必填项)" for the required
// kind, and its review state ("已认证", "认证中" or "未认证") before the arrow.
class UserIdentityHomeListCell : public FlatTableCell {
public:
    struct ReviewState {
        const char* text;
        const char* colour;
    };
    // The text and colour of a review state ("cellStatus").
    static ReviewState reviewState(std::int64_t status);

    std::string className() const override { return "UserIdentityHomeListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& mark() const { return mark_; }
    const std::shared_ptr<ui::Label>& status() const { return status_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> mark_;
    std::shared_ptr<ui::Label> status_;
    std::shared_ptr<ui::ImageView> arrow_;
};
