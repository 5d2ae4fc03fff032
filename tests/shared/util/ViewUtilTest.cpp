/*
 * Builds each control through the ViewUtil factories and reads its properties back: colours by
 * state, corner radius, font, frame, input traits and the tap callback. The two helpers turn a
 * background picture and a title colour into the same "#RRGGBB" text, so the expected looks can
 * stand in a table as plain strings. No window is needed, because touches are imitated by sending
 * control events straight to a button.
 */
#include "shared/util/ViewUtil.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/EnvironmentTest.h"

namespace {

using ViewUtilTest = testing_support::EnvironmentTest;

// The colour of a one-colour background picture, as "#RRGGBB".
std::string backgroundOf(const ui::Button& button, unsigned state)
{
    // A state without a picture, or with a picture that has no pixels, reads as "none", which
    // matches no expected colour and so shows up as a clear mismatch.
    auto picture = button.backgroundImage(state);
    if (!picture || picture->pixels().empty())
        return "none";
    char text[8];
    // Only the first pixel is read, so the picture must be of one colour. The mask drops the top
    // byte: 0xFFFF9900 prints as "#FF9900". That is seven characters, and with the closing zero it
    // exactly fills the buffer.
    std::snprintf(text, sizeof text, "#%06X", picture->pixels()[0] & 0xFFFFFF);
    return text;
}

std::string titleOf(const ui::Button& button, unsigned state)
{
    auto c = button.titleColor(state);
    char text[8];
    // Adding 0.5 rounds to the nearest byte before int() cuts off the fraction. A stored 215 / 255
    // may come back as 214.9999, which would print as D6 instead of D7. Components must lie
    // between 0 and 1 for two digits each to be enough.
    std::snprintf(
        text, sizeof text, "#%02X%02X%02X", int(c.r() * 255 + 0.5), int(c.g() * 255 + 0.5), int(c.b() * 255 + 0.5));
    return text;
}

TEST_F(ViewUtilTest, ColouredButtonsPerState)
{
    using Make = std::shared_ptr<ui::Button> (*)(const std::string&, ui::Size, ViewUtil::Action);
    // One row per factory. The three entries of background and title follow the order of the
    // states array below: normal, highlighted, disabled.
    struct Case {
        const char* name;
        Make make;
        double radius, fontSize;
        const char* background[3];
        const char* title[3];
    };
    const Case cases[] = {
        { "orange", ViewUtil::buttonOrange, 3, 14, { "#FF9900", "#FF7800", "#C9C9C9" },
            { "#FFFFFF", "#D7D7D7", "#FFFFFF" } },
        { "darkGrey", ViewUtil::buttonDarkGrey, 3, 14, { "#B3B3B3", "#868686", "#C9C9C9" },
            { "#FFFFFF", "#D7D7D7", "#FFFFFF" } },
        { "red", ViewUtil::buttonRed, 3, 14, { "#FF0000", "#C60000", "#C9C9C9" }, { "#FFFFFF", "#D7D7D7", "#FFFFFF" } },
        { "smoothGreen", ViewUtil::buttonSmoothGreen, 3, 14, { "#336600", "#2F5E00", "#C9C9C9" },
            { "#FFFFFF", "#D7D7D7", "#FFFFFF" } },
        { "smoothBlue", ViewUtil::buttonSmoothBlue, 3, 14, { "#427EC0", "#3970AC", "#C9C9C9" },
            { "#FFFFFF", "#D7D7D7", "#FFFFFF" } },
        { "bluePurple", ViewUtil::buttonBluePurple, 3, 14, { "#6F7CBA", "#6F69BA", "#C9C9C9" },
            { "#FFFFFF", "#D7D7D7", "#FFFFFF" } },
        { "green", ViewUtil::buttonGreen, 5, 14, { "#00D186", "#00D186", "#00D186" },
            { "#FFFFFF", "#FFFFFF", "#FFFFFF" } },
        { "white", ViewUtil::buttonWhite, 10, 15, { "#00D186", "#00D186", "#FFFFFF" },
            { "#FFFFFF", "#FFFFFF", "#999999" } },
    };
    const unsigned states[3] = { ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Disabled };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the count starts at 0 for each factory, and before the
        // button, so it outlives the local pointer to the button whose action refers to it.
        int taps = 0;
        auto button = c.make("OK", { 100, 40 }, [&] { ++taps; });
        EXPECT_EQ(button->frame(), (ui::Rect { 0, 0, 100, 40 }));
        EXPECT_EQ(button->title(ui::ControlState::Normal), "OK");
        EXPECT_EQ(button->layer().cornerRadius, c.radius);
        EXPECT_EQ(button->titleLabel().font().pointSize(), c.fontSize);
        EXPECT_TRUE(button->clipsToBounds());
        EXPECT_EQ(button->layer().borderWidth, 0);
        for (int i = 0; i < 3; ++i) {
            // The left side is a std::string, so the text is compared and not the pointers. The
            // index printed on failure tells the state: 0 normal, 1 highlighted, 2 disabled.
            EXPECT_EQ(backgroundOf(*button, states[i]), c.background[i]) << i;
            EXPECT_EQ(titleOf(*button, states[i]), c.title[i]) << i;
        }
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // A touch down must not run the action, so two events still give one tap.
        button->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
        EXPECT_EQ(taps, 1);
    }
}

TEST_F(ViewUtilTest, WhiteButtonTurnsWhiteWithAGreyTitleWhenDisabled)
{
    auto button = ViewUtil::buttonWhite("Go", { 80, 30 }, {});
    // The colours are looked up with the button's own state, not a constant, so this also checks
    // that setEnabled(false) changes what state() returns.
    EXPECT_EQ(backgroundOf(*button, button->state()), "#00D186");
    button->setEnabled(false);
    EXPECT_EQ(backgroundOf(*button, button->state()), "#FFFFFF");
    EXPECT_EQ(titleOf(*button, button->state()), "#999999");
}

TEST_F(ViewUtilTest, LinesAreThinnerOnSharperScreens)
{
    EXPECT_EQ(ViewUtil::lineThicknessForScale(1), 1.2f);
    EXPECT_EQ(ViewUtil::lineThicknessForScale(2), 0.6f);
    // Scale 3 keeps the thickness of scale 2; it is not 1.2 / 3 = 0.4.
    EXPECT_EQ(ViewUtil::lineThicknessForScale(3), 0.6f);
    // The desktop screen has scale 2.
    const double thin = 0.6f;
    // The value in thin is the float 0.6 widened to double, about 0.60000002. It matches a float
    // thickness widened the same way, which a plain double 0.6 would not do exactly.
    EXPECT_EQ(ViewUtil::lineGrayHorizontal(320)->frame(), (ui::Rect { 0, 0, 320, thin }));
    EXPECT_EQ(ViewUtil::lineGrayVertical(44)->frame(), (ui::Rect { 0, 0, thin, 44 }));
    EXPECT_EQ(ViewUtil::lineGraySquareHorizontal(10)->frame(), (ui::Rect { 0, 0, 10, thin }));
    EXPECT_EQ(ViewUtil::lineGraySquareVertical(10)->frame(), (ui::Rect { 0, 0, thin, 10 }));
    // The gray and the gray square lines share their thickness and differ in colour, so one of
    // each kind is checked.
    EXPECT_EQ(ViewUtil::lineGrayHorizontal(1)->backgroundColor().hexString(), ui::Color::hex(0xD7D7D7).hexString());
    EXPECT_EQ(ViewUtil::lineGraySquareVertical(1)->backgroundColor().hexString(), ui::Color::hex(0xBBBBBB).hexString());
}

TEST_F(ViewUtilTest, BlackLabelStartsWithTwoSpaces)
{
    auto label = ViewUtil::labelBlack(14);
    EXPECT_EQ(label->text(), "  ");
    EXPECT_EQ(label->frame(), ui::Rect {});
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_EQ(label->textColor(), ui::Color::hex(0x333333));
    EXPECT_EQ(label->highlightedTextColor(), ui::Color::hex(0x797979));
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(label->numberOfLines(), 1);
}

TEST_F(ViewUtilTest, InputsPerKind)
{
    auto delegate = std::make_shared<ui::TextFieldDelegate>();
    auto password = ViewUtil::inputPassword("密码", { 200, 30 }, delegate);
    auto normal = ViewUtil::inputNormal("name", { 200, 30 }, delegate);
    auto number = ViewUtil::inputNumber("phone", { 120, 30 }, delegate);
    EXPECT_TRUE(password->isSecureTextEntry());
    EXPECT_EQ(password->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(password->font().pointSize(), 15);
    EXPECT_FALSE(normal->isSecureTextEntry());
    EXPECT_EQ(normal->font().pointSize(), 14);
    EXPECT_EQ(normal->keyboardType(), ui::KeyboardType::Default);
    EXPECT_EQ(number->keyboardType(), ui::KeyboardType::NumberPad);
    // The braced list needs all three pointers to have the same type. It copies the pointers, not
    // the fields, so the checks run on the fields made above.
    for (const auto& field : { password, normal, number }) {
        EXPECT_EQ(field->frame().origin, (ui::Point { 0, 0 }));
        EXPECT_EQ(field->delegate(), delegate);
        EXPECT_EQ(field->traits().autocorrectionType, ui::AutocorrectionType::No);
        EXPECT_EQ(field->traits().autocapitalizationType, ui::AutocapitalizationType::None);
        EXPECT_EQ(field->clearButtonMode(), ui::TextFieldViewMode::WhileEditing);
    }
    EXPECT_EQ(number->frame().size, (ui::Size { 120, 30 }));
    EXPECT_EQ(password->placeholder(), "密码");
}

TEST_F(ViewUtilTest, BarButtonsAndArrows)
{
    int taps = 0;
    auto item = ViewUtil::barButton("保存", [&] { ++taps; });
    // The cast gives null if the custom view is not a button, and the assertion then ends the test
    // before the pointer is used.
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(ui::ControlState::Normal), "保存");
    EXPECT_EQ(button->titleColor(ui::ControlState::Highlighted), ui::Color::hex(0xFF6600));
    EXPECT_EQ(button->titleColor(ui::ControlState::Disabled), ui::Color::hex(0xD5D5D5));
    EXPECT_GT(button->frame().size.width, 0);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);

    for (auto make : { ViewUtil::barButtonShare, ViewUtil::barButtonAdd, ViewUtil::barButtonSearch,
             ViewUtil::barButtonAddressBook }) {
        // The bar item is a temporary that is gone after this line; the cast pointer keeps the
        // button itself alive for the checks.
        auto picture = std::dynamic_pointer_cast<ui::Button>(make({})->customView());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->image(ui::ControlState::Normal));
    }
    for (auto make : { ViewUtil::arrowGray, ViewUtil::arrowWhite }) {
        auto view = make();
        EXPECT_EQ(view->frame(), (ui::Rect { 0, 0, 7, 10 }));
        EXPECT_TRUE(view->image());
    }
}

} // namespace
