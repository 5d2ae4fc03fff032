#pragma once

#include "SKTag.h"

#include "platform/ui/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class SKTagButton;

namespace ui {
class GestureRecognizer;
}

// Rounded tags laid out left to right, wrapped at a preferred width (or on
// one line), each tappable. Frames are worked out by `layoutTags`, a pure
// function of the tags' natural sizes and the view's settings.
class SKTagView : public ui::View {
public:
    SKTagView();
    explicit SKTagView(const ui::Rect& frame);
    static std::shared_ptr<SKTagView> create(const ui::Rect& frame = {});
    std::string className() const override { return "SKTagView"; }

    struct Settings {
        ui::EdgeInsets padding;
        double insets = 0;
        double lineSpace = 0;
        double preferredMaxLayoutWidth = 0;
        bool singleLine = false;
        // Wrapping mode holds each tag's right edge inside the right padding of this width (0: not held).
        double viewWidth = 0;
    };
    struct Layout {
        std::vector<ui::Rect> frames;
        // The natural size of the view (zero without tags).
        ui::Size size;
    };
    // Where tags of these natural sizes go, and the size they need.
    static Layout layoutTags(const std::vector<ui::Size>& sizes, const Settings& settings);

    void addTag(const SKTagPtr& tag);
    void insertTag(const SKTagPtr& tag, std::size_t index);
    void removeTag(const SKTagPtr& tag);
    void removeTagAtIndex(std::size_t index);
    void removeAllTags();
    const std::vector<SKTagPtr>& tags() const { return tags_; }

    ui::Size intrinsicContentSize() const;
    void layoutSubviews() override;

    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);
    const ui::EdgeInsets& padding() const { return padding_; }
    void setPadding(const ui::EdgeInsets& padding) { padding_ = padding, didSetup_ = false; }
    int lineSpace() const { return lineSpace_; }
    void setLineSpace(int space) { lineSpace_ = space, didSetup_ = false; }
    double insets() const { return insets_; }
    void setInsets(double insets) { insets_ = insets, didSetup_ = false; }
    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool single) { singleLine_ = single, didSetup_ = false; }
    bool didSetup() const { return didSetup_; }
    // Rebuilds of the layout so far (a repeated width changes nothing).
    int layoutRuns() const { return layoutRuns_; }
    void setDidClickTagAtIndex(std::function<void(std::size_t)> callback) { didClickTagAtIndex_ = std::move(callback); }

    std::shared_ptr<SKTagButton> buttonAtIndex(std::size_t index) const;

protected:
    Settings settings() const;
    void onTag(ui::GestureRecognizer& recognizer);
    // Builds the frames when they are stale.
    void updateWrappingConstrains();

private:
    std::shared_ptr<SKTagButton> makeButton(const SKTagPtr& tag);

    bool singleLine_ = false;
    bool didSetup_ = false;
    int lineSpace_ = 0;
    double insets_ = 0;
    double preferredMaxLayoutWidth_ = 0;
    std::function<void(std::size_t)> didClickTagAtIndex_;
    std::vector<SKTagPtr> tags_;
    ui::EdgeInsets padding_;
    int layoutRuns_ = 0;
};
