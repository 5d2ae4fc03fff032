#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
} // namespace ui

// Five stars with an optional remark word ("极差" .. "惊喜"). Read-only in rows
// and headers (touches off); on the comment page a tap on a star sets the
// count. The view sizes itself on every build; owners place it afterwards.
class CommonStarView : public ui::View {
public:
    // The 54 x 10 view of the rows.
    static std::shared_ptr<CommonStarView> init();
    static std::shared_ptr<CommonStarView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "CommonStarView"; }

    // The remark word of a count 1 to 5 ("" otherwise).
    static std::string remarkFor(int count);

    int starCount() const { return starCount_; }
    // Clamped to 0...5.
    void setStarCount(int count);
    double gapFactor() const { return gapFactor_; }
    void setGapFactor(double factor);
    bool showRemark() const { return showRemark_; }
    void setShowRemark(bool show);

    // The star size and gap of the last build.
    double starSize() const { return starSize_; }
    double gap() const { return gap_; }
    const std::array<std::shared_ptr<ui::ImageView>, 5>& stars() const { return stars_; }
    const std::shared_ptr<ui::Label>& remarkLabel() const { return remarkLabel_; }

    void onTapStarView(ui::GestureRecognizer& recognizer);

private:
    void createStar();

    ui::Rect layoutFrame_;
    int starCount_ = 0;
    double gapFactor_ = 0.25;
    bool showRemark_ = false;
    double starSize_ = 0;
    double gap_ = 0;
    std::shared_ptr<ui::Label> remarkLabel_;
    std::array<std::shared_ptr<ui::ImageView>, 5> stars_;
};
