#include "ViewUtil.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageCourseware.h"
#include "shared/image/ImageMine.h"

namespace {

ui::Color colour(const char* text)
{
    return UIColorORV::fromString(std::string(text)).value_or(ui::Color::black());
}

struct ButtonStyle {
    double cornerRadius;
    double fontSize;
    const char* background[3]; // normal, highlighted, disabled
    const char* title[3];
};

constexpr unsigned kStates[3] = { ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Disabled };

std::shared_ptr<ui::Button> styledButton(
    const ButtonStyle& style, const std::string& title, ui::Size size, ViewUtil::Action action)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, { 0, 0, size.width, size.height });
    button->setTitle(title);
    button->titleLabel().setFont(ui::Font::systemFont(style.fontSize));
    for (int i = 0; i < 3; ++i) {
        button->setBackgroundImage(UIImageORV::fromHexColor(std::string(style.background[i])), kStates[i]);
        button->setTitleColor(colour(style.title[i]), kStates[i]);
    }
    button->layer().cornerRadius = style.cornerRadius;
    button->setClipsToBounds(true);
    if (action)
        button->addTarget(ui::ControlEvent::TouchUpInside, std::move(action));
    return button;
}

ButtonStyle plainStyle(const char* normal, const char* pressed)
{
    return { 3, 14, { normal, pressed, "#C9C9C9" }, { "white", "#D7D7D7", "white" } };
}

std::shared_ptr<ui::BarButtonItem> barItem(std::shared_ptr<ui::Button> button, ViewUtil::Action action)
{
    if (action)
        button->addTarget(ui::ControlEvent::TouchUpInside, std::move(action));
    button->sizeToFit();
    return ui::BarButtonItem::withCustomView(button);
}

std::shared_ptr<ui::BarButtonItem> pictureBarButton(ui::ImagePtr picture, ViewUtil::Action action)
{
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setImage(std::move(picture));
    return barItem(button, std::move(action));
}

std::shared_ptr<ui::TextField> input(
    const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate, double fontSize)
{
    auto field = ui::TextField::create({ 0, 0, size.width, size.height });
    field->traits().autocorrectionType = ui::AutocorrectionType::No;
    field->traits().autocapitalizationType = ui::AutocapitalizationType::None;
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setBackgroundColor(ui::Color::clear());
    field->setTextColor(ui::Color::black());
    field->setFont(ui::Font::systemFont(fontSize));
    field->setPlaceholder(placeholder);
    field->setDelegate(std::move(delegate));
    return field;
}

std::shared_ptr<ui::View> line(const char* colourText, double width, double height)
{
    auto view = ui::View::create({ 0, 0, width, height });
    view->setBackgroundColor(colour(colourText));
    return view;
}

double thickness()
{
    return ViewUtil::lineThicknessForScale(ui::Screen::scale());
}

std::shared_ptr<ui::ImageView> arrow(ui::ImagePtr picture)
{
    auto view = std::make_shared<ui::ImageView>(std::move(picture));
    view->setFrame({ 0, 0, 7, 10 });
    return view;
}

} // namespace

std::shared_ptr<ui::BarButtonItem> ViewUtil::barButton(const std::string& title, Action action)
{
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setTitle(title);
    button->titleLabel().setFont(ui::Font::systemFont(14));
    button->setBackgroundColor(ui::Color::clear());
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->setTitleColor(colour("#FF6600"), ui::ControlState::Highlighted);
    button->setTitleColor(colour("#D5D5D5"), ui::ControlState::Disabled);
    return barItem(button, std::move(action));
}

std::shared_ptr<ui::BarButtonItem> ViewUtil::barButtonShare(Action action)
{
    return pictureBarButton(ImageBtn::icon_white_share(), std::move(action));
}

std::shared_ptr<ui::BarButtonItem> ViewUtil::barButtonAdd(Action action)
{
    return pictureBarButton(ImageBtn::icon_add_white(), std::move(action));
}

std::shared_ptr<ui::BarButtonItem> ViewUtil::barButtonSearch(Action action)
{
    return pictureBarButton(ImageCourseware::courseware_search_iocn(), std::move(action));
}

std::shared_ptr<ui::BarButtonItem> ViewUtil::barButtonAddressBook(Action action)
{
    return pictureBarButton(ImageMine::mine_icon_user(), std::move(action));
}

std::shared_ptr<ui::TextField> ViewUtil::inputPassword(
    const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate)
{
    auto field = input(placeholder, size, std::move(delegate), 15);
    field->setSecureTextEntry(true);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    return field;
}

std::shared_ptr<ui::TextField> ViewUtil::inputNormal(
    const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate)
{
    return input(placeholder, size, std::move(delegate), 14);
}

std::shared_ptr<ui::TextField> ViewUtil::inputNumber(
    const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate)
{
    auto field = input(placeholder, size, std::move(delegate), 14);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    return field;
}

std::shared_ptr<ui::TextField> ViewUtil::inputPhone(
    const std::string& placeholder, ui::Size size, std::weak_ptr<ui::TextFieldDelegate> delegate)
{
    auto field = input(placeholder, size, std::move(delegate), 14);
    field->setKeyboardType(ui::KeyboardType::PhonePad);
    return field;
}

std::shared_ptr<ui::Label> ViewUtil::labelBlack(double fontSize)
{
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(colour("#333333"));
    label->setHighlightedTextColor(colour("#797979"));
    label->setNumberOfLines(1);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    label->setText("  ");
    return label;
}

std::shared_ptr<ui::Button> ViewUtil::buttonOrange(const std::string& title, ui::Size size, Action action)
{
    return styledButton(plainStyle("#FF9900", "#FF7800"), title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonDarkGrey(const std::string& title, ui::Size size, Action action)
{
    return styledButton(plainStyle("#B3B3B3", "#868686"), title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonRed(const std::string& title, ui::Size size, Action action)
{
    return styledButton(plainStyle("#FF0000", "#C60000"), title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonSmoothGreen(const std::string& title, ui::Size size, Action action)
{
    return styledButton(plainStyle("#336600", "#2F5E00"), title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonSmoothBlue(const std::string& title, ui::Size size, Action action)
{
    return styledButton(plainStyle("#427EC0", "#3970AC"), title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonBluePurple(const std::string& title, ui::Size size, Action action)
{
    return styledButton(plainStyle("#6F7CBA", "#6F69BA"), title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonGreen(const std::string& title, ui::Size size, Action action)
{
    const ButtonStyle style { 5, 14, { "#00d186", "#00d186", "#00d186" }, { "white", "white", "white" } };
    return styledButton(style, title, size, std::move(action));
}

std::shared_ptr<ui::Button> ViewUtil::buttonWhite(const std::string& title, ui::Size size, Action action)
{
    const ButtonStyle style { 10, 15, { "#00d186", "#00d186", "#ffffff" }, { "white", "white", "#999999" } };
    auto button = styledButton(style, title, size, std::move(action));
    // The border colour is set but its width stays 0: no border shows.
    button->layer().borderColor = colour("#aaaaaa");
    return button;
}

float ViewUtil::lineThicknessForScale(double scale)
{
    return scale == 1 ? 1.2f : 0.6f;
}

std::shared_ptr<ui::View> ViewUtil::lineGrayHorizontal(double length)
{
    return line("#D7D7D7", length, thickness());
}

std::shared_ptr<ui::View> ViewUtil::lineGrayVertical(double length)
{
    return line("#D7D7D7", thickness(), length);
}

std::shared_ptr<ui::View> ViewUtil::lineGraySquareHorizontal(double length)
{
    return line("#bbbbbb", length, thickness());
}

std::shared_ptr<ui::View> ViewUtil::lineGraySquareVertical(double length)
{
    return line("#bbbbbb", thickness(), length);
}

std::shared_ptr<ui::ImageView> ViewUtil::arrowGray()
{
    return arrow(ImageCommon::common_arrow());
}

std::shared_ptr<ui::ImageView> ViewUtil::arrowWhite()
{
    return arrow(ImageCommon::common_arrow_white());
}
