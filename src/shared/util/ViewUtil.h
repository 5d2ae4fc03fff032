#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class BarButtonItem;
class Button;
class ImageView;
class Label;
class TextField;
class TextFieldDelegate;
class View;
} // namespace ui

// The standard controls of the pages: navigation-bar buttons, text inputs,
// the black label, coloured push buttons, separator lines and list arrows.
// Every call makes a new control for the caller to place; actions run on
// touch-up-inside.
class ViewUtil {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<ui::BarButtonItem> barButton(const std::string& title, Action action);
    static std::shared_ptr<ui::BarButtonItem> barButtonShare(Action action);
    static std::shared_ptr<ui::BarButtonItem> barButtonAdd(Action action);
    static std::shared_ptr<ui::BarButtonItem> barButtonSearch(Action action);
    static std::shared_ptr<ui::BarButtonItem> barButtonAddressBook(Action action);

    static std::shared_ptr<ui::TextField> inputPassword(
        const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate);
    static std::shared_ptr<ui::TextField> inputNormal(
        const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate);
    static std::shared_ptr<ui::TextField> inputNumber(
        const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate);
    // A field for a phone number: a phone pad, so the "+" of a country code
    // and a pasted number's pause or wait are kept for the number's one form.
    static std::shared_ptr<ui::TextField> inputPhone(
        const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate);

    static std::shared_ptr<ui::Label> labelBlack(double fontSize);

    static std::shared_ptr<ui::Button> buttonOrange(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonDarkGrey(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonRed(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonSmoothGreen(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonSmoothBlue(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonBluePurple(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonGreen(const std::string& title, ui::Size size, Action action);
    static std::shared_ptr<ui::Button> buttonWhite(const std::string& title, ui::Size size, Action action);

    static std::shared_ptr<ui::View> lineGrayHorizontal(double length);
    static std::shared_ptr<ui::View> lineGrayVertical(double length);
    static std::shared_ptr<ui::View> lineGraySquareHorizontal(double length);
    static std::shared_ptr<ui::View> lineGraySquareVertical(double length);
    // 1.2 points on a screen of scale 1, else 0.6 (single precision).
    static float lineThicknessForScale(double scale);

    static std::shared_ptr<ui::ImageView> arrowGray();
    static std::shared_ptr<ui::ImageView> arrowWhite();
};
