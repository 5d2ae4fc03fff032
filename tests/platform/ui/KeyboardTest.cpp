#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "platform/os/NotificationCenter.h"
#include "support/EnvironmentTest.h"

#include <any>
#include <string>
#include <vector>

namespace {

class KeyboardTest : public testing_support::EnvironmentTest {
protected:
    KeyboardTest()
    {
        window->makeKeyAndVisible();
        field->setFrame({ 10, 100, 200, 30 });
        other->setFrame({ 10, 140, 200, 100 });
        window->addSubview(field);
        window->addSubview(other);
        for (const char* name : { ui::Keyboard::kWillShowNotification, ui::Keyboard::kDidShowNotification,
                 ui::Keyboard::kWillHideNotification, ui::Keyboard::kDidHideNotification })
            tokens.push_back(env().notificationCenter().addObserver(name, nullptr, [this](const os::Notification& n) {
                names.push_back(n.name);
                infos.push_back(std::any_cast<ui::KeyboardInfo>(n.userInfo));
            }));
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>();
    std::shared_ptr<ui::TextView> other = std::make_shared<ui::TextView>();
    std::vector<os::NotificationCenter::Token> tokens;
    std::vector<std::string> names;
    std::vector<ui::KeyboardInfo> infos;
};

TEST_F(KeyboardTest, FocusShowsTheKeyboardWithItsFrame)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EQ(names, std::vector<std::string> { "UIKeyboardWillShowNotification" });
    EXPECT_EQ(infos[0].frameEnd, ui::Rect(0, 451, 375, 216));
    EXPECT_EQ(infos[0].frameBegin, ui::Rect(0, 667, 375, 216));
    EXPECT_DOUBLE_EQ(infos[0].animationDuration, 0.25);
    EXPECT_EQ(infos[0].animationCurve, ui::AnimationCurve::EaseInOut);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::Keyboard::shared().input(), field.get());
    advance(0.3);
    EXPECT_EQ(names.back(), "UIKeyboardDidShowNotification");

    names.clear();
    infos.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    advance(0);
    ASSERT_EQ(names, std::vector<std::string> { "UIKeyboardWillHideNotification" });
    EXPECT_EQ(infos[0].frameBegin, ui::Rect(0, 451, 375, 216));
    EXPECT_EQ(infos[0].frameEnd, ui::Rect(0, 667, 375, 216));
    advance(0.3);
    EXPECT_EQ(names.back(), "UIKeyboardDidHideNotification");
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(KeyboardTest, MovingTheFocusKeepsTheKeyboardUp)
{
    field->becomeFirstResponder();
    advance(1);
    names.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    advance(1);
    EXPECT_EQ(names, (std::vector<std::string> { "UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification" }));
    EXPECT_EQ(ui::Keyboard::shared().input(), other.get());

    names.clear();
    window->endEditing(true);
    advance(1);
    EXPECT_EQ(names, (std::vector<std::string> { "UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification" }));
}

} // namespace
