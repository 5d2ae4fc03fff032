#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Two tappable choices side by side (55 x 27 each, 5 apart; the view is
// 115 x 27 whatever frame it gets), each a label with or without an icon.
// A tap tells the owner the choice's code, then highlights that choice;
// showing a code highlights its choice and tells nobody. The pickers keep no
// value: the row of their cell holds the code.
class TwoChoicePickView : public ui::View {
public:
    struct Choice {
        std::string text;
        std::string code;
        ui::ImagePtr icon;
        ui::ImagePtr iconSelected;
    };

    std::string className() const override { return "TwoChoicePickView"; }

    // Highlights the choice of that code, neither for any other text.
    void showCode(const std::string& code);
    void onMalePicked();
    void onFemalePicked();

    const std::shared_ptr<ui::View>& firstView() const { return first_; }
    const std::shared_ptr<ui::View>& secondView() const { return second_; }
    const std::shared_ptr<ui::ImageView>& firstIcon() const { return firstIcon_; }
    const std::shared_ptr<ui::ImageView>& secondIcon() const { return secondIcon_; }
    const std::shared_ptr<ui::Label>& firstLabel() const { return firstLabel_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return secondLabel_; }

protected:
    // Builds both choices; `fontSize` and the highlight colour of the labels.
    void setUpChoices(Choice first, Choice second, double fontSize, const char* highlightedHex);
    void setupMaleView();
    void setupFeMaleView();
    // Tells the owner; each picker calls its own delegate operation.
    virtual void tellPicked(const std::string& code) = 0;

private:
    void buildChoice(const Choice& choice, double x, std::shared_ptr<ui::View>& view,
        std::shared_ptr<ui::ImageView>& icon, std::shared_ptr<ui::Label>& label, void (TwoChoicePickView::*tap)());

    Choice firstChoice_;
    Choice secondChoice_;
    double fontSize_ = 14;
    std::string highlightedHex_;
    std::shared_ptr<ui::View> first_;
    std::shared_ptr<ui::View> second_;
    std::shared_ptr<ui::ImageView> firstIcon_;
    std::shared_ptr<ui::ImageView> secondIcon_;
    std::shared_ptr<ui::Label> firstLabel_;
    std::shared_ptr<ui::Label> secondLabel_;
};
