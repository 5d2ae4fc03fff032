/*
 * Checks the test helpers that find texts too close in colour to what lies behind them.
 * contrastRatio is pinned to known values first; textsHardToRead then walks a view tree and gives
 * one line for each text below its threshold, naming the text, the path of views to it and the two
 * colours. Small trees built by hand show what is flagged, and a real navigation bar shows that
 * the background is found through nested views. Texts nobody is meant to read, or can see, have to
 * stay out.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include "support/EnvironmentTest.h"
#include "support/Legibility.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui;
using ui::Color;

class LegibilityTest : public testing_support::EnvironmentTest {
protected:
    LegibilityTest() { ui::testing::useQtText(); }

    // A label of `text` in `colour` on a view of `background`.
    static std::shared_ptr<View> labelOn(const Color& background, const Color& colour, const std::string& text)
    {
        // The label is kept by its superview, so returning the root is enough.
        auto root = View::create({ 0, 0, 200, 60 });
        root->setBackgroundColor(background);
        auto label = Label::create({ 10, 10, 180, 40 });
        label->setFont(Font::systemFont(17));
        label->setTextColor(colour);
        label->setText(text);
        root->addSubview(label);
        return root;
    }
};

TEST_F(LegibilityTest, ContrastRatioFollowsTheRelativeLuminance)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21 for
    // black and white, and 1 for equal colours, the two ends of the range.
    EXPECT_NEAR(ui::testing::contrastRatio(Color::black(), Color::white()), 21.0, 1e-9);
    EXPECT_NEAR(ui::testing::contrastRatio(Color::white(), Color::white()), 1.0, 1e-9);
    EXPECT_NEAR(ui::testing::contrastRatio(Color::hex(0x999999), Color::white()), 2.85, 0.01);
    EXPECT_NEAR(ui::testing::contrastRatio(Color::hex(0x767676), Color::white()), 4.54, 0.01);
}

TEST_F(LegibilityTest, FlagsTextsTooCloseToWhatIsBehindThem)
{
    struct Case {
        const char* what;
        Color background;
        Color text;
        bool flagged;
    };
    // The ratios are about 2.0 for white on the green bar, 5.4 on the dark green, 2.85 for #999
    // and 5.7 for #666, so the threshold has to lie between 2.85 and 5.4. In the last case the
    // strength counts: black at a tenth over white is a light grey of about 1.25, not 21.
    const std::vector<Case> cases {
        { "black on white", Color::white(), Color::black(), false },
        { "white on the green bar", Color::hex(0x00d186), Color::white(), true },
        { "white on a dark green", Color::hex(0x007a4d), Color::white(), false },
        { "white on near-white", Color::white(0.97), Color::white(), true },
        { "#999 on white", Color::white(), Color::hex(0x999999), true },
        { "#666 on white", Color::white(), Color::hex(0x666666), false },
        { "black at a tenth of its strength", Color::white(), Color(0, 0, 0, 0.1), true },
    };
    for (const auto& c : cases) {
        auto root = labelOn(c.background, c.text, "晨检记录");
        auto found = ui::testing::textsHardToRead(*root);
        EXPECT_EQ(!found.empty(), c.flagged) << c.what;
        if (!found.empty())
            EXPECT_NE(found.front().find("\"晨检记录\" (View > Label)"), std::string::npos) << found.front();
    }
}

TEST_F(LegibilityTest, NamesAWhiteTitleOnALightBar)
{
    auto page = std::make_shared<ViewController>();
    page->setTitle("晨检");
    auto nav = NavigationController::create(page);
    nav->view()->setFrame({ 0, 0, 375, 667 });
    nav->navigationBar().setTitleTextAttributes({ std::nullopt, Color::white() });
    auto found = ui::testing::textsHardToRead(*nav->view());
    ASSERT_EQ(found.size(), 1u);
    // Ends after the first digit of the background, so any light bar colour starting with F
    // matches and the exact shade is left open.
    EXPECT_NE(found.front().find("\"晨检\" (View > NavigationBar > Label) is drawn #FFFFFF on #F"), std::string::npos)
        << found.front();

    nav->navigationBar().setBarTintColor(Color::hex(0x333333));
    EXPECT_TRUE(ui::testing::textsHardToRead(*nav->view()).empty());
}

TEST_F(LegibilityTest, LeavesPlaceholdersSwitchedOffControlsAndClippedTextsOut)
{
    auto root = View::create({ 0, 0, 200, 120 });
    root->setBackgroundColor(Color::white());
    auto field = TextField::create({ 10, 10, 180, 30 });
    field->setPlaceholder("请输入手机号");
    root->addSubview(field);
    auto button = Button::create(ButtonType::Custom, { 10, 50, 180, 30 });
    button->setTitle("提交");
    // This colour is used only in the disabled state, which the next line turns on. On white it
    // would be flagged if the control were enabled.
    button->setTitleColor(Color::hex(0xdddddd), unsigned(ControlState::Disabled));
    button->setEnabled(false);
    root->addSubview(button);
    auto clip = View::create({ 10, 90, 180, 20 });
    clip->setClipsToBounds(true);
    // Starts at y 40 in a parent 20 high that clips, so nothing of the white label is drawn.
    auto away = Label::create({ 0, 40, 180, 20 });
    away->setTextColor(Color::white());
    away->setText("看不见");
    clip->addSubview(away);
    root->addSubview(clip);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty result.
    EXPECT_TRUE(ui::testing::textsHardToRead(*root).empty()) << ui::testing::textsHardToRead(*root).front();

    field->setText("138");
    field->setTextColor(Color::hex(0xeeeeee));
    EXPECT_EQ(ui::testing::textsHardToRead(*root).size(), 1u) << "what was typed is held to the threshold";
}

} // namespace
