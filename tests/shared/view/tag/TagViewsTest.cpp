// Tag clouds: the frame layout as a pure function, the grey and orange tag
// views, the tag selector popup and the tag label.
#include "shared/pages/courseware/searchResult/CoursewareListViewController.h"
#include "shared/view/tag/ORVTagView.h"
#include "shared/view/tag/ORVTagViewDelagate.h"
#include "shared/view/tag/SKTagButton.h"
#include "shared/view/tag/SKTagView.h"
#include "shared/view/tag/TagBoard.h"
#include "shared/view/tag/TagLabel.h"
#include "shared/view/tag/TagSelector.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include "platform/ui/Window.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

namespace uit = ui::testing;
using testing_support::shownTip;

// Exercises tag clouds from the bottom up: layout arithmetic on plain sizes first, then real views
// in a window driven by simulated taps. The helper here turns texts into one-entry rows under a
// given key; the grey view and the board are fed with "value", the selector and the label with
// "tagValue". Small recording delegates and a stub data source capture what the views report, so a
// test can compare whole sequences of calls. Page tests let virtual time pass where an opening or
// closing page must come to rest before the next check.
DataItemArrayPtr list(const char* key, std::vector<std::string> texts)
{
    auto items = DataItemArray::create();
    for (auto& t : texts)
        items->addObject(DataItem::fromDictionary({ { key, t } }));
    return items;
}

// Calls the static layoutTags with sizes and settings alone, so no view or window is involved. The
// width limit is inclusive and counts both side paddings, which is why the cases come in pairs one
// point apart.
TEST(SKTagLayout, HeightForAWidthOnATableOfWidths)
{
    // Three tags 60 x 24 and one 100 x 24, padding 12, gap 15, line gap 10.
    const std::vector<ui::Size> sizes { { 60, 24 }, { 60, 24 }, { 60, 24 }, { 100, 24 } };
    SKTagView::Settings s;
    s.padding = { 12, 12, 12, 12 };
    s.insets = 15;
    s.lineSpace = 10;
    // Height is 24 per line, 10 between lines and 24 of padding, so three lines give 72 + 20 + 24
    // = 116. naturalWidth is that of the widest line, not the limit: at 233 the lines are 60 + 60
    // and 60 + 100, and the second gives 12 + 60 + 15 + 100 + 12 = 199.
    const struct {
        double width;
        double height;
        double naturalWidth;
        int lines;
    } cases[] = {
        // Everything on one line needs 12 + 60 + 15 + 60 + 15 + 60 + 15 + 100 + 12 = 349.
        { 349, 48, 349, 1 }, { 348, 82, 234, 2 }, // one point less: the last tag wraps
        { 234, 82, 234, 2 }, // exactly three tags: "at most" keeps the third
        { 233, 82, 199, 2 }, // 2 + 2
        { 159, 116, 159, 3 }, // 2 + 1 + 1
        { 158, 150, 124, 4 }, // one a line; the widest line is the 100 tag
        { 50, 150, 124, 4 }, // narrower than any tag: each alone
    };
    for (const auto& c : cases) {
        s.preferredMaxLayoutWidth = c.width;
        const auto layout = SKTagView::layoutTags(sizes, s);
        EXPECT_DOUBLE_EQ(layout.size.height, c.height) << c.width;
        EXPECT_DOUBLE_EQ(layout.size.width, c.naturalWidth) << c.width;
        // Lines are counted by changes of y from one frame to the next, which works because the
        // tags share one height and the frames follow tag order. Starting at -1 makes the first
        // frame count as a new line.
        double lastY = -1;
        int lines = 0;
        for (const auto& f : layout.frames)
            if (f.y() != lastY)
                lastY = f.y(), ++lines;
        EXPECT_EQ(lines, c.lines) << c.width;
    }
    // One line without a width (or when asked), and nothing without tags.
    s.preferredMaxLayoutWidth = 0;
    // A preferred width of 0 means no limit, not a limit nothing fits into.
    EXPECT_EQ(SKTagView::layoutTags(sizes, s).size, (ui::Size { 349, 48 }));
    s.preferredMaxLayoutWidth = 100;
    // singleLine wins over the width: at 100 these tags would otherwise wrap.
    s.singleLine = true;
    EXPECT_EQ(SKTagView::layoutTags(sizes, s).size, (ui::Size { 349, 48 }));
    // With no tags the size is zero, not the 24 x 24 that the padding alone would add up to.
    EXPECT_EQ(SKTagView::layoutTags({}, s).size, (ui::Size {}));
}

// Here viewWidth is set too, which the table above leaves alone; there a 100 wide tag keeps its
// width even under a limit of 50. The 400 wide tag wraps, starts at the left padding of 12 and is
// cut to end at 200 - 12 = 188, so it is 176 wide.
TEST(SKTagLayout, ATagWiderThanTheViewIsHeldInsideTheRightPadding)
{
    SKTagView::Settings s;
    s.padding = { 12, 12, 12, 12 };
    s.preferredMaxLayoutWidth = 200;
    s.viewWidth = 200;
    const auto layout = SKTagView::layoutTags({ { 50, 20 }, { 400, 20 } }, s);
    ASSERT_EQ(layout.frames.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.frames[1].x(), 12) << "alone on its line";
    EXPECT_DOUBLE_EQ(layout.frames[1].maxX(), 188);
}

// GoogleTest builds a new fixture object for each test, so navigation() has been called before any
// body below runs.
class TagViewsTest : public testing_support::PageTest {
protected:
    TagViewsTest() { navigation(); }
};

// Follows the tag list through edits, then counts layout runs to show which changes cause a
// rebuild, and last checks that a tap reports the tag's index.
TEST_F(TagViewsTest, TagViewEditsItsTagsAndRebuildsOnlyOnChange)
{
    auto view = SKTagView::create({ 0, 0, 300, 0 });
    EXPECT_EQ(view->intrinsicContentSize(), (ui::Size {}));
    auto a = SKTag::tagWithText("绘画");
    auto b = SKTag::tagWithText("音乐");
    view->addTag(a);
    view->insertTag(b, 5);
    ASSERT_EQ(view->tags().size(), 2u);
    EXPECT_EQ(view->tags()[1], b) << "an index past the end appends";
    // Two tags are held, so index 2 is the first one out of range.
    view->removeTagAtIndex(2);
    // Tags are matched by object, not by text: this new tag reads the same as a but removes
    // nothing, while removeTag(a) further down does remove it.
    view->removeTag(SKTag::tagWithText("绘画"));
    EXPECT_EQ(view->tags().size(), 2u) << "out of range and foreign tags change nothing";
    view->insertTag(SKTag::tagWithText("舞蹈"), 0);
    EXPECT_EQ(view->buttonAtIndex(0)->skTag()->text, "舞蹈");
    view->removeTag(a);
    // There were three tags before a was removed; the subviews must drop to two along with them.
    EXPECT_EQ(view->subviews().size(), 2u);

    view->layoutIfNeeded();
    // The count is read after a finished layout, so work pending from the edits above is not
    // mistaken for a rebuild caused by the width.
    const int runs = view->layoutRuns();
    view->setPreferredMaxLayoutWidth(300);
    view->layoutIfNeeded();
    EXPECT_EQ(view->layoutRuns(), runs) << "the same width does not rebuild";
    // The width goes from 300 to 100, which must cost exactly one more run.
    view->setFrame({ 0, 100, 100, 200 });
    view->layoutIfNeeded();
    EXPECT_EQ(view->layoutRuns(), runs + 1);

    std::vector<std::size_t> taps;
    view->setDidClickTagAtIndex([&](std::size_t i) { taps.push_back(i); });
    window()->addSubview(view);
    ASSERT_TRUE(uit::tap(*view->buttonAtIndex(1)));
    EXPECT_EQ(taps, (std::vector<std::size_t> { 1 }));
}

// Records the text of each tapped tag in order. The test holds the owning pointer, and dropping it
// is how the vanished delegate case is set up.
class TagValues : public ORVTagViewDelagate {
public:
    void tagValue(ORVTagView&, const std::string& value) override { values.push_back(value); }
    std::vector<std::string> values;
};

// The view starts with height 0 and takes its height from setItems. Pressed looks are set directly
// through showPressed, so the colours are checked without a touch in progress.
TEST_F(TagViewsTest, GreyTagsTellTheirTextAndPressLooks)
{
    auto values = std::make_shared<TagValues>();
    auto view = ORVTagView::initWithFrame({ 0, 100, 375, 0 });
    view->setDelegate(values);
    auto items = list("value", { "讲得很清楚", "互动性强", "孩子喜欢" });
    view->setItems(items);
    window()->addSubview(view);
    EXPECT_GT(view->frame().size.height, 0) << "sized to its tags";
    ASSERT_TRUE(uit::tap(*view->buttonAtIndex(2)));
    EXPECT_EQ(values->values, (std::vector<std::string> { "孩子喜欢" }));

    auto button = view->buttonAtIndex(0);
    button->showPressed(true);
    // The expected colours are written both with and without a leading "#"; these comparisons rely
    // on toColor reading either form.
    EXPECT_EQ(button->backgroundColor(), NSStringConversion::toColor("#dddddd"));
    EXPECT_EQ(button->currentTitleColor(), NSStringConversion::toColor("333333"));
    button->showPressed(false);
    EXPECT_EQ(button->backgroundColor(), NSStringConversion::toColor("f5f5f5"));

    // A delegate that went away is no longer told; the tap is ignored.
    values.reset();
    EXPECT_TRUE(uit::tap(*view->buttonAtIndex(0)));

    // Without a width the tags go on one line and the view is as wide as it.
    auto narrow = ORVTagView::initWithFrame({});
    narrow->setItems(items);
    EXPECT_GT(narrow->frame().size.width, 0);
    EXPECT_DOUBLE_EQ(narrow->buttonAtIndex(2)->frame().y(), narrow->buttonAtIndex(0)->frame().y());
}

// Checks the board's size against the static calcHeight, then the path of a tap: clickTagAtIndex
// is asked first, and the courseware list opens only if it returns false.
TEST_F(TagViewsTest, BoardPlacesOrangeTagsAndMeasuresTheSameHeight)
{
    EXPECT_EQ(TagBoard::calcHeight(DataItemArray::create(), 300), 0);
    auto empty = TagBoard::initWithFrame({ 0, 0, 300, 50 });
    // An empty list hides the board and also collapses its height from 50 to 0, matching
    // calcHeight.
    empty->setItems(DataItemArray::create());
    EXPECT_TRUE(empty->isHidden());
    EXPECT_EQ(empty->frame().size.height, 0);

    auto items = list("value", { "语言", "科学", "艺术", "健康", "社会", "数学启蒙", "绘本阅读" });
    // The widths make the same seven tags wrap differently. Measuring and placing must agree at
    // each one, or space reserved by calcHeight would not fit the board.
    for (double width : { 375.0, 300.0, 200.0, 120.0 }) {
        auto board = TagBoard::initWithFrame({ 0, 0, width, 0 });
        board->setItems(items);
        EXPECT_FALSE(board->isHidden());
        EXPECT_DOUBLE_EQ(board->frame().size.height, TagBoard::calcHeight(items, width)) << width;
    }

    navigation();
    auto board = TagBoard::initWithFrame({ 0, 100, 375, 0 });
    board->setItems(items);
    // The board stands on the page the user sees, which the list opens from.
    shownPage()->view()->addSubview(board);
    // The buttons are direct subviews in item order, so index 0 is "语言" and index 1 is "科学".
    auto button = std::dynamic_pointer_cast<SKTagButton>(board->subviews()[0]);
    button->showPressed(true);
    EXPECT_EQ(button->backgroundColor(), NSStringConversion::toColor("#f98e18"));
    EXPECT_EQ(button->currentTitleColor(), ui::Color::white());
    button->showPressed(false);

    std::vector<std::string> handled;
    // Returning true marks the tap as handled. Only "科学" is, so one callback covers both outcomes.
    board->clickTagAtIndex = [&](const DataItemPtr& record) {
        handled.push_back(record->getString("value"));
        return record->getString("value") == "科学";
    };
    ASSERT_TRUE(uit::tap(*board->subviews()[1]));
    // Time passes before the stack is checked, so a page that was wrongly opened would have had
    // the length of an animation to appear.
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u) << "a handled tap opens nothing";
    ASSERT_TRUE(uit::tap(*board->subviews()[0]));
    advance(kAnimationSeconds);
    EXPECT_EQ(handled, (std::vector<std::string> { "科学", "语言" }));
    // Only the unhandled tap goes on to the courseware list of its tag.
    auto list = std::dynamic_pointer_cast<CoursewareListViewController>(navigation()->topViewController());
    // From its declaration to the end of this test, list names the controller and hides the helper
    // function of the same name.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->item()->getString("value"), "语言");
    list->closeViewController(false);
    settle();

    // Given the tags of a reply's row that nothing else holds, the board
    // still has them when one is tapped.
    auto reply = DataResult::fromJSONString(R"({"items":[{"tagList":[{"value":"音乐"},{"value":"体育"}]}]})");
    auto replyBoard = TagBoard::initWithFrame({ 0, 100, 375, 0 });
    replyBoard->setItems(reply->getItem(0)->getDataItemArray("tagList"));
    window()->addSubview(replyBoard);
    std::string tapped;
    replyBoard->clickTagAtIndex = [&](const DataItemPtr& record) {
        // A null record becomes "(none)", so a lost item shows up as a readable mismatch instead
        // of a null dereference.
        tapped = record ? record->getString("value") : "(none)";
        return true;
    };
    ASSERT_TRUE(uit::tap(*replyBoard->subviews()[1]));
    EXPECT_EQ(tapped, "体育");
}

// Keeps text and index together, so a choice reported with the wrong pairing fails as well as a
// missing or repeated one.
class Chosen : public TagSelectorDelegate {
public:
    void tagIndex(TagSelector&, const std::string& tag, int index) override { picks.emplace_back(tag, index); }
    std::vector<std::pair<std::string, int>> picks;
};

// Five candidates give selectorSize 0 and stay within the anchor's width of 150; the eight given
// next give 1 and may grow wider. In both cases the right edge stays at 200 + 150 = 350.
TEST_F(TagViewsTest, SelectorIsNarrowUpToFiveCandidatesAndWideFromSix)
{
    auto anchor = ui::View::create({ 200, 20, 150, 30 });
    window()->addSubview(anchor);
    auto five = TagSelector::showTagSelector(anchor, list("tagValue", { "一", "二", "三", "四", "五" }));
    EXPECT_EQ(five->selectorSize(), 0);
    EXPECT_EQ(five->originFrame(), (ui::Rect { 200, 84, 150, 30 }));
    EXPECT_LE(five->scrollView()->frame().size.width, 150);
    EXPECT_DOUBLE_EQ(five->scrollView()->frame().maxX(), 350) << "right edge under the anchor's";
    five->onClose();

    auto six = TagSelector::showTagSelector(
        anchor, list("tagValue", { "小班", "中班", "大班", "学前班", "托班", "兴趣班", "周末班", "暑假班" }));
    EXPECT_EQ(six->selectorSize(), 1);
    EXPECT_GT(six->scrollView()->frame().size.width, 150);
    // With the right edge fixed at 350, a left edge of at least 28 limits the wide popup to 322.
    EXPECT_GE(six->scrollView()->frame().x(), 28);
    EXPECT_DOUBLE_EQ(six->scrollView()->frame().maxX(), 350);
    six->onClose();

    std::vector<std::string> many;
    // Sixty candidates are more than the screen can show, so the frame stops at its lower limit
    // and the rest is reached by scrolling.
    for (int i = 0; i < 60; ++i)
        many.push_back("候选标签" + std::to_string(i));
    auto tall = TagSelector::showTagSelector(anchor, list("tagValue", many));
    EXPECT_DOUBLE_EQ(tall->scrollView()->frame().maxY(), ui::Screen::kHeight - 20) << "stops 20 above the bottom";
    EXPECT_GT(tall->scrollView()->contentSize().height, tall->scrollView()->frame().size.height) << "and scrolls";
    tall->onClose();
}

TEST_F(TagViewsTest, SelectorTellsTheChoiceOnceAndTheMaskClosesWithoutOne)
{
    auto chosen = std::make_shared<Chosen>();
    auto anchor = ui::View::create({ 20, 20, 335, 30 });
    window()->addSubview(anchor);
    auto selector = TagSelector::showTagSelector(anchor, list("tagValue", { "红", "黄", "蓝" }));
    selector->setDelegate(chosen);
    settle();
    ASSERT_TRUE(selector->superview());
    ASSERT_TRUE(uit::tap(*selector->tagView()->buttonAtIndex(1)));
    // Comparing the whole vector proves that one tap reports exactly one choice, with its text and
    // its index.
    EXPECT_EQ(chosen->picks, (std::vector<std::pair<std::string, int>> { { "黄", 1 } }));
    EXPECT_FALSE(selector->superview());

    auto again = TagSelector::showTagSelector(anchor, list("tagValue", { "红" }));
    again->setDelegate(chosen);
    ASSERT_TRUE(uit::tap(*again->maskView(), ui::Point { 10, 600 }));
    EXPECT_FALSE(again->superview());
    // The count is still the one from the first popup: closing through the mask reports nothing to
    // the same delegate.
    EXPECT_EQ(chosen->picks.size(), 1u);

    // Without a delegate a tag tap still closes the popup.
    auto plain = TagSelector::showTagSelector(anchor, list("tagValue", { "绿" }));
    ASSERT_TRUE(uit::tap(*plain->tagView()->buttonAtIndex(0)));
    EXPECT_FALSE(plain->superview());
}

// Stands in for a slow source: it keeps the callback instead of answering, so the test decides
// when the reply arrives and can look at the busy tip before that. asked counts the requests.
class Source : public TagLabelDataSource {
public:
    bool callback(TagLabel&, Callback callback) override
    {
        pending = std::move(callback);
        ++asked;
        return true;
    }
    Callback pending;
    int asked = 0;
};

class Picked : public TagLabelDelegate {
public:
    void index(TagLabel&, int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

// Walks one label through its states: no source, an empty reply, a reply with candidates,
// candidates already in hand, and candidates gone again.
TEST_F(TagViewsTest, LabelAsksItsSourceOnlyWithoutCandidatesAndShowsTheChoice)
{
    auto label = TagLabel::initWithFrame({ 20, 20, 200, 30 });
    window()->addSubview(label);
    ASSERT_TRUE(uit::tap(*label));
    EXPECT_EQ(shownTip(), "无候选数据") << "no candidates, no source";
    EXPECT_FALSE(uit::find<TagSelector>(*window()));

    auto source = std::make_shared<Source>();
    label->setDataSource(source);
    ASSERT_TRUE(uit::tap(*label));
    EXPECT_EQ(shownTip(), "加载中...");
    source->pending(DataItemArray::create());
    EXPECT_EQ(shownTip(), "无候选数据") << "an empty list replaces the busy tip";

    // This variable keeps the candidates alive for the taps that follow, since the label does not.
    auto candidates = list("tagValue", { "美术", "音乐" });
    ASSERT_TRUE(uit::tap(*label));
    // The empty reply was not kept as an answer, so the tap above made a second request. Answering
    // it opens the selector within this call.
    source->pending(candidates);
    EXPECT_EQ(shownTip(), "");
    auto selector = uit::find<TagSelector>(*window());
    ASSERT_TRUE(selector);
    ASSERT_TRUE(uit::tap(*selector->tagView()->buttonAtIndex(1)));
    EXPECT_EQ(label->text(), "音乐") << "set even without a delegate";

    auto picked = std::make_shared<Picked>();
    label->setDelegate(picked);
    ASSERT_TRUE(uit::tap(*label));
    EXPECT_EQ(source->asked, 2) << "candidates in hand: no new request";
    // The first popup closed with its choice, so the one opened by this tap has to be looked up
    // again.
    selector = uit::find<TagSelector>(*window());
    ASSERT_TRUE(selector);
    ASSERT_TRUE(uit::tap(*selector->tagView()->buttonAtIndex(0)));
    EXPECT_EQ(label->text(), "美术");
    // The earlier choice of index 1 came before the delegate was set, so only this one is
    // recorded.
    EXPECT_EQ(picked->indexes, (std::vector<int> { 0 }));

    // The label only borrows its candidates: once nobody else holds them it asks again.
    selector.reset();
    // The selector pointer is dropped as well, because the popup was built from these candidates
    // and could otherwise keep them alive, leaving the label with no reason to ask a third time.
    candidates.reset();
    ASSERT_TRUE(uit::tap(*label));
    EXPECT_EQ(source->asked, 3);
}

} // namespace
