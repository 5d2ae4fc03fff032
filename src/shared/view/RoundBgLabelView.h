#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// A multi-line label on a rounded bubble fitted to its text. The view itself
// stays clear: `backgroundColor` is the bubble's colour. The bubble sits at
// the right edge unless `textFloatLeft`. Every change of text, font, margin,
// line limit or side fits the view again.
class RoundBgLabelView : public ui::View {
public:
    RoundBgLabelView();
    static std::shared_ptr<RoundBgLabelView> create(const ui::Rect& frame = {});
    std::string className() const override { return "RoundBgLabelView"; }

    std::string text() const;
    void setText(const std::string& text);
    ui::Color textColor() const;
    void setTextColor(const ui::Color& color);
    ui::Font font() const;
    void setFont(const ui::Font& font);
    // The bubble's colour (the view itself stays clear).
    const ui::Color& backgroundColor() const;
    void setBackgroundColor(const ui::Color& color);
    double textBgCornerRadius() const;
    void setTextBgCornerRadius(double radius);
    double textMargin() const { return textMargin_; }
    void setTextMargin(double margin);
    unsigned maxNumberOfLines() const { return maxNumberOfLines_; }
    void setMaxNumberOfLines(unsigned lines);
    bool textFloatLeft() const { return textFloatLeft_; }
    void setTextFloatLeft(bool left);

    // Fits the label and the bubble to the text and the view's height to
    // both; nothing while the view is narrower than 20 points.
    void sizeToFit();

    // The height such a view takes for `text` in the system font of
    // `fontSize` within `maxWidth`, without a line limit; 0 for an empty
    // text or a width under 20.
    static double heightForText(const std::string& text, double fontSize, double maxWidth, double textMargin);

    const ui::Label& label() const { return *label_; }
    const ui::View& bubble() const { return *bubble_; }

private:
    std::shared_ptr<ui::View> bubble_;
    std::shared_ptr<ui::Label> label_;
    unsigned maxNumberOfLines_ = 5;
    double textMargin_ = 4;
    bool textFloatLeft_ = false;
};
