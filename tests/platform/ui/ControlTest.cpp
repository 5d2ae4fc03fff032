/*
 * Checks buttons, labels and image views through their public state: which title or image a
 * control state selects, where layout puts the parts, and which events simulated touches send.
 * Views hang from a plain root view without a window, and touches are aimed at that root or at the
 * control itself. Expected sizes rest on fixed text metrics, so they can be worked out by hand.
 * Layout is requested explicitly before frames are read, and the animation moves on only when a
 * test advances time.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

using namespace ui;
namespace uit = ui::testing;
namespace CS = ControlState;

class ControlTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
};

// A value is looked up under the exact combination of state flags and, if that has none, under
// normal. Title and colour fall back separately: the selected row finds its own title but no
// colour, so it shows white, the colour of a button for which no normal one was set.
TEST_F(ControlTest, ButtonValuesFallBackToNormalForUnsetStates)
{
    auto b = Button::create(ButtonType::Custom, { 0, 0, 100, 40 });
    b->setTitle("normal", CS::Normal);
    b->setTitle("selected", CS::Selected);
    b->setTitle("pressed", CS::Highlighted);
    b->setTitleColor(Color::red(), CS::Highlighted);

    struct Case {
        bool selected, highlighted, enabled;
        const char* title;
        Color color;
    };
    const Case cases[] = {
        { false, false, true, "normal", Color::white() },
        { false, true, true, "pressed", Color::red() },
        { true, false, true, "selected", Color::white() },
        // Selected and highlighted is a state of its own: unset, it shows normal.
        { true, true, true, "normal", Color::white() },
        { false, false, false, "normal", Color::white() },
        { true, false, false, "normal", Color::white() },
    };
    for (const auto& c : cases) {
        // One button serves all rows, so all three flags are written each time to keep the
        // previous row's state from leaking into the next.
        b->setEnabled(c.enabled);
        b->setSelected(c.selected);
        b->setHighlighted(c.highlighted);
        EXPECT_EQ(b->currentTitle(), c.title) << c.selected << c.highlighted << c.enabled;
        EXPECT_EQ(b->currentTitleColor(), c.color) << c.selected << c.highlighted << c.enabled;
        EXPECT_EQ(b->titleLabel().text(), c.title);
    }
    b->setEnabled(true);
    // Once the combined state has a title of its own, the fallback to normal no longer applies.
    b->setTitle("both", CS::Selected | CS::Highlighted);
    b->setSelected(true);
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle(), "both");
}

TEST_F(ControlTest, ButtonImagesDimWhenPressedWithoutAnImageOfTheirOwn)
{
    auto b = Button::create();
    auto normal = Image::filled(Color::blue(), { 20, 20 });
    auto selected = Image::filled(Color::red(), { 20, 20 });
    b->setImage(normal);
    b->setImage(selected, CS::Selected);
    // The background is set for disabled alone, with none for normal, so other states have nothing
    // to fall back to and report null.
    b->setBackgroundImage(Image::filled(Color::gray())->resizable({}), CS::Disabled);
    EXPECT_EQ(b->currentImage(), normal);
    b->setHighlighted(true);
    EXPECT_EQ(b->currentImage(), normal);
    // Highlighted has no image here, so the normal one is shown and dimmed to give feedback.
    // Selected has its own image and stays undimmed.
    EXPECT_TRUE(b->isImageDimmed());
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->currentImage(), selected);
    EXPECT_FALSE(b->isImageDimmed());
    EXPECT_EQ(b->currentBackgroundImage(), nullptr);
    b->setEnabled(false); // disabled and selected is its own state again: normal values
    EXPECT_EQ(b->currentBackgroundImage(), nullptr);
    // Clearing selected leaves plain disabled, an exact match for the stored background.
    b->setSelected(false);
    EXPECT_NE(b->currentBackgroundImage(), nullptr);
}

TEST_F(ControlTest, ButtonLaysOutImageBeforeTitleWithInsets)
{
    auto b = Button::create(ButtonType::Custom, { 0, 0, 200, 40 });
    b->setImage(Image::filled(Color::blue(), { 20, 20 }));
    b->setTitle("abcd"); // 4 x 9 = 36 wide at 18 points
    b->titleLabel().setFont(Font::systemFont(10)); // 20 wide, 12 high
    b->layoutIfNeeded();
    // Image and title are centred as one block 20 + 20 = 40 wide: (200 - 40) / 2 = 80 for the
    // image, and the title follows at 100. Each is centred vertically by itself: (40 - 20) / 2 =
    // 10 and (40 - 12) / 2 = 14.
    EXPECT_EQ(b->imageView().frame(), Rect(80, 10, 20, 20));
    EXPECT_EQ(b->titleLabel().frame(), Rect(100, 14, 20, 12));
    // Insets run top, left, bottom, right. Ten points taken from one side move the centre by half
    // of that, so the title goes right by 5 and the image left by 5, opening a gap of 10 between
    // them.
    b->setTitleEdgeInsets({ 0, 10, 0, 0 });
    b->setImageEdgeInsets({ 0, 0, 0, 10 });
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView().frame(), Rect(75, 10, 20, 20));
    EXPECT_EQ(b->titleLabel().frame(), Rect(105, 14, 20, 12));
    // The fitting size ignores the image and title insets: 20 + 20 wide, and as high as the taller
    // part, 20.
    EXPECT_EQ(b->sizeThatFits({}), (Size { 40, 20 }));
}

// Width and height are limited separately to the content area, without keeping the proportions. A
// 60 x 10 picture in a 30 x 30 button becomes 30 x 10 and sits at y = (30 - 10) / 2 = 10. Insets
// of 5 leave 30 x 30 of a 40 x 40 button, starting at 5, 5.
TEST_F(ControlTest, ButtonSqueezesAPictureLargerThanItsContentIntoIt)
{
    struct Case {
        const char* what;
        Size picture;
        Rect button;
        EdgeInsets content;
        Rect shown;
    };
    const Case cases[] = {
        { "a smaller picture keeps its size, centred", { 20, 20 }, { 0, 0, 30, 30 }, {}, { 5, 5, 20, 20 } },
        { "a larger one fills the button", { 60, 60 }, { 0, 0, 30, 30 }, {}, { 0, 0, 30, 30 } },
        { "each way on its own", { 60, 10 }, { 0, 0, 30, 30 }, {}, { 0, 10, 30, 10 } },
        { "within the content insets", { 60, 60 }, { 0, 0, 40, 40 }, { 5, 5, 5, 5 }, { 5, 5, 30, 30 } },
    };
    for (const Case& c : cases) {
        auto b = Button::create(ButtonType::Custom, c.button);
        b->setContentEdgeInsets(c.content);
        b->setImage(Image::filled(Color::blue(), c.picture));
        b->layoutIfNeeded();
        EXPECT_EQ(b->imageRect(), c.shown) << c.what;
        EXPECT_EQ(b->imageView().frame(), c.shown) << c.what;
        // In its own coordinates the image view must fill exactly its frame; a picture kept at its
        // natural size would spill over the edges.
        EXPECT_EQ(b->imageView().imageRect(), Rect({ 0, 0 }, c.shown.size)) << c.what << ": drawn over the frame";
    }
}

TEST_F(ControlTest, TapSendsTouchDownAndUpInside)
{
    auto b = Button::create(ButtonType::Custom, { 10, 10, 100, 40 });
    b->setTitle("OK");
    root->addSubview(b);
    std::vector<unsigned> events;
    b->addTarget(ControlEvent::AllEvents, [&](Control& sender, unsigned e) {
        EXPECT_EQ(&sender, b.get());
        events.push_back(e);
    });
    EXPECT_TRUE(uit::tap(*b));
    // The target listens to all events, so an exact match also shows that a tap sends nothing
    // besides these two.
    EXPECT_EQ(events, (std::vector<unsigned> { ControlEvent::TouchDown, ControlEvent::TouchUpInside }));
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(uit::find<Button>(*root, "OK"), b);
}

TEST_F(ControlTest, DraggingFarOutsideEndsOutside)
{
    auto b = Button::create(ButtonType::Custom, { 100, 100, 100, 40 });
    root->addSubview(b);
    std::vector<unsigned> events;
    // The two plain drag events are masked out because their number depends on how many steps the
    // drag takes; what remains is the sequence of transitions.
    b->addTarget(ControlEvent::AllTouchEvents & ~(ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside),
        [&](Control&, unsigned e) { events.push_back(e); });
    // The button's lower edge is at y = 140, so with the slack a touch counts as inside down to
    // 210. This drag ends at 300, well past it; the one below ends at 200, still inside.
    uit::drag(*root, { 150, 120 }, { 150, 300 }, 4);
    EXPECT_EQ(events,
        (std::vector<unsigned> { ControlEvent::TouchDown, ControlEvent::TouchDragExit, ControlEvent::TouchUpOutside }));
    // 70 points of slack still count as inside.
    events.clear();
    uit::drag(*root, { 150, 120 }, { 150, 200 }, 4);
    EXPECT_EQ(events, (std::vector<unsigned> { ControlEvent::TouchDown, ControlEvent::TouchUpInside }));
}

TEST_F(ControlTest, HiddenCoveredOrDisabledButtonsAreNotTriggered)
{
    auto b = Button::create(ButtonType::Custom, { 10, 10, 100, 40 });
    root->addSubview(b);
    int ups = 0;
    b->addTarget(ControlEvent::TouchUpInside, [&] { ++ups; });

    b->setHidden(true);
    // The helper reports whether the touch reached the control, so a false result means that hit
    // testing passed over it.
    EXPECT_FALSE(uit::tap(*b));
    b->setHidden(false);
    b->setAlpha(0);
    EXPECT_FALSE(uit::tap(*b));
    b->setAlpha(1);
    // Added after the button, the cover lies in front of it, and as a plain view it takes the
    // touch itself.
    auto cover = View::create({ 0, 0, 200, 100 });
    root->addSubview(cover);
    EXPECT_FALSE(uit::tap(*b));
    cover->setUserInteractionEnabled(false); // a label-like overlay lets taps through
    EXPECT_TRUE(uit::tap(*b));
    EXPECT_EQ(ups, 1);
    b->setEnabled(false);
    // The result is left unchecked here; what matters for a disabled button is that the count
    // stays at 1.
    uit::tap(*b);
    EXPECT_EQ(ups, 1);
}

TEST_F(ControlTest, TargetsCanBeRemovedAndActionsMayRemoveTheControl)
{
    auto b = Button::create(ButtonType::Custom, { 10, 10, 100, 40 });
    root->addSubview(b);
    int calls = 0;
    auto id = b->addTarget(ControlEvent::TouchUpInside, [&] { ++calls; });
    // The action gives up the superview's reference and the test's own while the button is still
    // delivering the event, so delivery must keep the button alive until it is done. Capturing b
    // by reference matters: a copied pointer stored in the button's own target would form a cycle,
    // and the weak pointer would never expire.
    b->addTarget(ControlEvent::TouchUpInside, [&] {
        ++calls;
        b->removeFromSuperview();
        b.reset();
    });
    std::weak_ptr<Button> weak = b;
    b->removeTarget(id);
    uit::tap(*b);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ControlTest, LabelSizeToFitWrapsAtItsWidthUpToItsLines)
{
    // Deterministic metrics: at 10 points each Latin letter is 5 wide, lines 12 high.
    struct Case {
        int lines;
        double width;
        std::string text;
        Size expected;
    };
    // A line count of 0 means no limit. The space at a break does not count towards the width:
    // "hello " measures 25, not 30. A CJK character is 10 wide at this size, so two fit in 20.
    // Empty text has no height either.
    const Case cases[] = {
        { 1, 40, "hello world", { 55, 12 } }, // one line ignores the width
        { 0, 40, "hello world", { 25, 24 } }, // "hello " / "world"
        { 0, 100, "hello world", { 55, 12 } }, // narrower than the width
        { 2, 30, "aa bb cc dd", { 25, 24 } }, // limited to two lines
        { 0, 20, "你好世界", { 20, 24 } }, // CJK breaks between characters
        { 0, 0, "a\nbb", { 10, 24 } }, // newlines without a width
        { 0, 40, "", { 0, 0 } },
    };
    for (const auto& c : cases) {
        auto l = Label::create({ 0, 0, c.width, 10 });
        l->setFont(Font::systemFont(10));
        l->setNumberOfLines(c.lines);
        l->setText(c.text);
        l->sizeToFit();
        EXPECT_EQ(l->frame().size, c.expected) << c.text << " lines " << c.lines;
    }
}

TEST_F(ControlTest, LabelTruncatesTheTailAndShrinksToItsMinimumScale)
{
    auto l = Label::create({ 0, 0, 40, 12 });
    l->setFont(Font::systemFont(10));
    l->setText("abcdefghijkl");
    auto r = l->rendering();
    ASSERT_EQ(r.lines.size(), 1u);
    // Seven letters take 35 of the 40 points and leave 5 for the ellipsis; an eighth would use up
    // all the width.
    EXPECT_EQ(r.lines[0], "abcdefg\xE2\x80\xA6");
    EXPECT_TRUE(r.truncated);

    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumScaleFactor(0.5);
    r = l->rendering();
    // Twelve letters, each half the point size wide, fit in 40 points up to a size of 40 / 12 /
    // 0.5, about 6.67. The lower bound is the font size times the minimum scale: 10 x 0.5 = 5.
    EXPECT_LE(r.font.pointSize(), 40.0 / 12 / 0.5);
    EXPECT_GE(r.font.pointSize(), 5);
    EXPECT_EQ(r.lines[0], "abcdefghijkl");

    // At 5 points these 26 letters still need 65 of the 40 available, so the size stops at the
    // minimum and the tail is cut as well.
    l->setText("abcdefghijklmnopqrstuvwxyz"); // needs more than the minimum scale
    r = l->rendering();
    EXPECT_EQ(r.font.pointSize(), 5);
    EXPECT_TRUE(r.truncated);

    auto two = Label::create({ 0, 0, 30, 100 });
    two->setFont(Font::systemFont(10));
    two->setNumberOfLines(2);
    two->setText("aaa bbb ccc ddd");
    r = two->rendering();
    ASSERT_EQ(r.lines.size(), 2u);
    // "aaa bbb" would need 35 of 30 points, so the line breaks after the first word. On the
    // second, "bbb c" takes 25 and the ellipsis the remaining 5.
    EXPECT_EQ(r.lines[0], "aaa ");
    EXPECT_EQ(r.lines[1], "bbb c\xE2\x80\xA6"); // the rest joins the last line, cut to fit
}

TEST_F(ControlTest, LabelHighlightedColourAndAttributedRuns)
{
    auto l = Label::create();
    l->setTextColor(Color::black());
    l->setHighlightedTextColor(Color::red());
    EXPECT_EQ(l->currentTextColor(), Color::black());
    l->setHighlighted(true);
    EXPECT_EQ(l->currentTextColor(), Color::red());
    l->setFont(Font::systemFont(10));
    // The second run names neither colour nor font, so it takes the label's 10 points set just
    // before.
    l->setAttributedText(AttributedText {}.append("12", Color::red(), Font::systemFont(20)).append("分"));
    EXPECT_EQ(l->text(), "12分");
    l->sizeToFit();
    EXPECT_EQ(l->frame().size, (Size { 30, 24 })); // "12" at 20 points, "分" at 10; the line height of 20 points
    EXPECT_FALSE(l->isUserInteractionEnabled());
}

TEST_F(ControlTest, ImageViewContentModesAndFrameAnimation)
{
    auto iv = ImageView::create({ 0, 0, 100, 50 });
    iv->setImage(Image::filled(Color::red(), { 20, 10 }));
    struct Case {
        ContentMode mode;
        Rect expected;
    };
    // The picture has the same 2:1 shape as the view, so filling and fitting give the same
    // rectangle here. The other modes keep its 20 x 10 size and only place it: centred, x = (100 -
    // 20) / 2 = 40 and y = (50 - 10) / 2 = 20.
    const Case cases[] = {
        { ContentMode::ScaleToFill, { 0, 0, 100, 50 } },
        { ContentMode::ScaleAspectFit, { 0, 0, 100, 50 } },
        { ContentMode::Center, { 40, 20, 20, 10 } },
        { ContentMode::TopLeft, { 0, 0, 20, 10 } },
        { ContentMode::BottomRight, { 80, 40, 20, 10 } },
    };
    for (const auto& c : cases) {
        iv->setContentMode(c.mode);
        EXPECT_EQ(iv->imageRect(), c.expected);
    }
    // A square picture tells the two aspect modes apart. Fill scales by 10 to cover the width and
    // overhangs by 25 above and below; fit scales by 5 and leaves 25 free on either side.
    iv->setImage(Image::filled(Color::red(), { 10, 10 }));
    iv->setContentMode(ContentMode::ScaleAspectFill);
    EXPECT_EQ(iv->imageRect(), Rect(0, -25, 100, 100));
    iv->setContentMode(ContentMode::ScaleAspectFit);
    EXPECT_EQ(iv->imageRect(), Rect(25, 0, 50, 50));

    std::vector<ImagePtr> frames = { Image::filled(Color::red()), Image::filled(Color::green()),
        Image::filled(Color::blue()), Image::filled(Color::black()) };
    iv->setAnimationImages(frames);
    // Four frames in one second last 0.25 each. The checks fall at 0.25 (second frame), 0.75
    // (fourth) and 1.25, past the single repeat, where the still image returns.
    iv->setAnimationDuration(1.0);
    iv->setAnimationRepeatCount(1);
    iv->startAnimating();
    EXPECT_EQ(iv->displayedImage(), frames[0]);
    advance(0.25);
    EXPECT_EQ(iv->displayedImage(), frames[1]);
    advance(0.5);
    EXPECT_EQ(iv->displayedImage(), frames[3]);
    advance(0.5);
    EXPECT_FALSE(iv->isAnimating());
    EXPECT_EQ(iv->displayedImage(), iv->image());
}

} // namespace
