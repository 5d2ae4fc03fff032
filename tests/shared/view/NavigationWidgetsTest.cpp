// The bar widgets that switch and label what a page shows: tab slider,
// arrow title, two-line title and the pull-down menu bar.

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include "kit/data/model/DataItem.h"
#include "shared/view/ArrowTitleView.h"
#include "shared/view/ArrowTitleViewDelegate.h"
#include "shared/view/MenuBar.h"
#include "shared/view/PulldownMenu.h"
#include "shared/view/TabSliderItem.h"
#include "shared/view/TabSliderView.h"
#include "shared/view/TabSliderViewDelegate.h"
#include "shared/view/TwoTitleView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <vector>

namespace {

using testing_support::EnvironmentTest;

// Keeps the reported indexes in order, so a test can check both which tab was reported and how
// many times. An empty list means the delegate was not called.
struct SliderListener : TabSliderViewDelegate {
    void tabSliderView(TabSliderView&, int tabIndex) override { picked.push_back(tabIndex); }
    std::vector<int> picked;
};

class TabSliderViewTest : public EnvironmentTest {
protected:
    // Both members below have initializers, so they exist before this body runs. The fixture owns
    // the listener itself, which keeps it alive for the whole test however the slider refers to
    // it.
    TabSliderViewTest() { slider->setDelegate(listener); }

    // Returns the tags of all highlighted tabs. Comparing the result with a one-element vector
    // therefore checks two things at once: the right tab is lit and no other is.
    std::vector<int> highlightedTabs() const
    {
        std::vector<int> out;
        for (auto& item : slider->tabViewArr()) {
            if (item->highlighted())
                out.push_back(item->tag());
        }
        return out;
    }

    // The frame is off the origin and not bar-sized on purpose: the bar is expected to replace it
    // with its own.
    std::shared_ptr<TabSliderView> slider = TabSliderView::create({ 10, 10, 100, 100 });
    std::shared_ptr<SliderListener> listener = std::make_shared<SliderListener>();
};

TEST_F(TabSliderViewTest, BarIsScreenWideWhateverTheFrame)
{
    EXPECT_EQ(slider->frame(), ui::Rect(0, 0, ui::Screen::kWidth, 44));
}

TEST_F(TabSliderViewTest, TitlesMakeEqualTabsWithTheUnderlineUnderTheChosenOne)
{
    struct Case {
        std::vector<std::string> titles;
        std::vector<std::string> shown;
    };
    // An empty title list still gives one tab with a default title, so the width computed below
    // does not divide by zero.
    const Case cases[] = {
        { {}, { "标题" } },
        { { "新闻", "活动" }, { "新闻", "活动" } },
        { { "一", "二", "三" }, { "一", "二", "三" } },
    };
    for (const Case& c : cases) {
        // The same slider serves all cases, so each round also replaces the tabs of the round
        // before. If old tabs stayed, the count after the loop would be 1 + 2 + 3 = 6 instead of
        // 3.
        slider->setTitleArr(c.titles);
        ASSERT_EQ(slider->tabViewArr().size(), c.shown.size());
        double width = ui::Screen::kWidth / double(c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            auto& item = slider->tabViewArr()[i];
            EXPECT_EQ(item->text(), c.shown[i]);
            EXPECT_EQ(item->tag(), int(i));
            EXPECT_EQ(item->frame(), ui::Rect(double(i) * width, 0, width, 44));
            // Every tab but the first has a separator at its left edge.
            EXPECT_EQ(item->line()->isHidden(), i == 0);
        }
        // The underline is 3 high and starts at 41, so it ends exactly on the bar's lower edge at
        // 44. Its x is 0 because the first tab is chosen.
        EXPECT_EQ(slider->sliderLine()->frame(), ui::Rect(0, 41, width, 3));
        EXPECT_EQ(highlightedTabs(), std::vector<int> { 0 });
        // The lines stay above the tabs.
        EXPECT_EQ(slider->subviews().back(), slider->sliderLine());
    }
    // Replacing the titles drops the old tabs.
    EXPECT_EQ(ui::testing::findAll<TabSliderItem>(*slider).size(), 3u);
}

TEST_F(TabSliderViewTest, NewTitlesKeepTheChosenTabOnlyWhileItExists)
{
    slider->setTitleArr({ "a", "b", "c", "d", "e", "f" });
    slider->setTabIndex(1);
    slider->setTitleArr({ "x", "y", "z" });
    // Index 1 still exists among three titles, so it is kept, but the underline must be placed
    // again for the new tab width: a third of the screen, 125, instead of a sixth.
    EXPECT_EQ(slider->tabIndex(), 1);
    EXPECT_EQ(highlightedTabs(), std::vector<int> { 1 });
    EXPECT_DOUBLE_EQ(slider->sliderLine()->frame().origin.x, 125);

    slider->setTitleArr({ "a", "b", "c", "d", "e", "f" });
    slider->setTabIndex(5);
    slider->setTitleArr({ "x", "y", "z" });
    // Index 5 has no tab among three titles. The choice goes back to the first tab and is not
    // clamped to the last one, and highlight and underline follow it.
    EXPECT_EQ(slider->tabIndex(), 0);
    EXPECT_EQ(highlightedTabs(), std::vector<int> { 0 });
    EXPECT_DOUBLE_EQ(slider->sliderLine()->frame().origin.x, 0);
}

TEST_F(TabSliderViewTest, ChoosingFromCodeMovesTheUnderlineAndTellsNobody)
{
    slider->setTitleArr({ "新闻", "活动" });
    // Two tabs allow indexes 0 and 1 only. Values past either end are dropped and the current
    // choice stays.
    slider->setTabIndex(7);
    slider->setTabIndex(-1);
    EXPECT_EQ(slider->tabIndex(), 0);

    slider->setTabIndex(1);
    EXPECT_EQ(slider->tabIndex(), 1);
    EXPECT_EQ(highlightedTabs(), std::vector<int> { 1 });
    EXPECT_DOUBLE_EQ(slider->sliderLine()->frame().origin.x, ui::Screen::kWidth / 2);
    EXPECT_TRUE(listener->picked.empty());
}

TEST_F(TabSliderViewTest, TappingAnotherTabTellsTheDelegateOnce)
{
    slider->setTitleArr({ "新闻", "活动" });
    // The first tab is chosen from the start, so tapping it changes nothing and must not reach the
    // delegate.
    ASSERT_TRUE(ui::testing::tap(*slider->tabViewArr()[0]));
    EXPECT_TRUE(listener->picked.empty());

    ASSERT_TRUE(ui::testing::tap(*slider->tabViewArr()[1]));
    EXPECT_EQ(listener->picked, std::vector<int> { 1 });
    EXPECT_EQ(slider->tabIndex(), 1);
    // A second tap on the tab that is now chosen adds no entry: the list still holds the single 1
    // from the tap before.
    ASSERT_TRUE(ui::testing::tap(*slider->tabViewArr()[1]));
    EXPECT_EQ(listener->picked, std::vector<int> { 1 });
    // The press feedback is gone once the finger lifts.
    EXPECT_EQ(slider->tabViewArr()[1]->backgroundColor(), ui::Color::clear());
    // The title's highlight marks the choice and outlasts the tap, unlike the background, and it
    // has to leave the tab chosen before.
    EXPECT_TRUE(slider->tabViewArr()[1]->title()->isHighlighted());
    EXPECT_FALSE(slider->tabViewArr()[0]->title()->isHighlighted());
}

class NavigationWidgetTest : public EnvironmentTest { };

struct TitleListener : ArrowTitleViewDelegate {
    void arrowTitleView(ArrowTitleView&) override { ++taps; }
    int taps = 0;
};

TEST_F(NavigationWidgetTest, ArrowTitleKeepsTitleAndArrowCentredInside)
{
    auto listener = std::make_shared<TitleListener>();
    auto view = ArrowTitleView::create(listener);
    EXPECT_EQ(view->frame().size, (ui::Size { 200, 44 }));
    ASSERT_TRUE(view->titleIndicator()->image());
    double arrow = view->titleIndicator()->frame().size.width;
    // An arrow of zero width would let the spacing checks below pass with nothing visible, so the
    // test stops here in that case.
    ASSERT_GT(arrow, 0);

    // The first title fits with room to spare. Sixty wide letters do not, so the label has to give
    // way to keep the arrow inside the 200 wide view.
    for (const std::string& title : { std::string("全部消息"), std::string(60, 'W') }) {
        view->setTitle(title);
        view->layoutIfNeeded();
        ui::Rect label = view->titleView()->frame();
        ui::Rect indicator = view->titleIndicator()->frame();
        EXPECT_DOUBLE_EQ(indicator.origin.x, label.origin.x + label.size.width + 5) << title;
        EXPECT_LE(indicator.origin.x + indicator.size.width, 200 + 1e-9) << title;
        // The left margin must equal the right one. With a label 80 wide and an arrow 10 wide, the
        // group takes 80 + 5 + 10 = 95 and both margins are 52.5.
        EXPECT_NEAR(label.origin.x, 200 - (indicator.origin.x + arrow), 1e-9) << "centred together: " << title;
        EXPECT_NEAR(label.origin.y + label.size.height / 2, 22, 1e-9);
    }
    // The view still holds the long title from the last round, so the label is at its limit: the
    // full width less the arrow and the gap of 5.
    EXPECT_DOUBLE_EQ(view->titleView()->frame().size.width, 200 - arrow - 5);

    view->setShowIndicator(false);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->titleIndicator()->isHidden());
    // With the arrow hidden, neither its width nor the gap is reserved, and the long title gets
    // the whole 200.
    EXPECT_DOUBLE_EQ(view->titleView()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(view->titleView()->frame().size.width, 200);

    ASSERT_TRUE(ui::testing::tap(*view));
    EXPECT_EQ(listener->taps, 1);
    EXPECT_FALSE(view->titleView()->isHighlighted());
}

// A title made without the factory answers taps as well, once its delegate is set.
TEST_F(NavigationWidgetTest, ArrowTitleMadeDirectlyReportsTaps)
{
    auto listener = std::make_shared<TitleListener>();
    auto view = std::make_shared<ArrowTitleView>();
    view->setDelegate(listener);
    ASSERT_TRUE(ui::testing::tap(*view));
    EXPECT_EQ(listener->taps, 1);
}

TEST_F(NavigationWidgetTest, TwoTitleShowsDateAndWeekdayJoinedBySpace)
{
    struct Case {
        DataItemPtr record;
        std::string subTitle;
    };
    auto full = DataItem::create();
    full->setString("2026-12-14", "dateStr");
    full->setString("星期一", "weekDay");
    auto dateOnly = DataItem::create();
    dateOnly->setString("2026-12-14", "dateStr");
    // The space follows the date even when there is no weekday, hence the trailing space in the
    // second case. A null record gives an empty subtitle, without that space.
    const Case cases[] = { { full, "2026-12-14 星期一" }, { dateOnly, "2026-12-14 " }, { nullptr, "" } };
    for (const Case& c : cases) {
        auto view = TwoTitleView::createTwoTitle("晨检", c.record);
        view->layoutIfNeeded();
        EXPECT_EQ(view->mainLabel()->text(), "晨检");
        EXPECT_EQ(view->subLabel()->text(), c.subTitle);
        ui::Rect main = view->mainLabel()->frame();
        ui::Rect sub = view->subLabel()->frame();
        EXPECT_DOUBLE_EQ(sub.origin.y, main.origin.y + main.size.height + 2);
        // Both labels and the 2 between them are centred as one block in a height of 44. Labels 20
        // and 14 high make a block of 36 that starts at 4.
        EXPECT_NEAR(main.origin.y, (44 - (main.size.height + sub.size.height + 2)) / 2, 1e-9);
        EXPECT_NEAR(main.center().x, 100, 1e-9);
        EXPECT_TRUE(view->mainLabel()->font().isBold());
    }
}

TEST_F(NavigationWidgetTest, PulldownMenuIsNeverChosenWhileShowingItsFirstTitle)
{
    auto menu = PulldownMenu::create({ 0, 0, 120, 40 });
    // The first title set becomes the origin title. While it is shown nothing has been picked, so
    // a request for Chosen ends as Normal.
    menu->setTitle("年级");
    menu->setStatus(PulldownMenu::Chosen);
    EXPECT_EQ(menu->status(), PulldownMenu::Normal);

    // A later title changes what is shown but not the origin title. The two now differ, which is
    // what lets Chosen through.
    menu->setTitle("一年级");
    EXPECT_EQ(menu->originTitle(), "年级");
    menu->setStatus(PulldownMenu::Chosen);
    EXPECT_EQ(menu->status(), PulldownMenu::Chosen);
    EXPECT_EQ(menu->label()->textColor(), ui::Color::hex(0x00D186));

    menu->revertTitle();
    EXPECT_EQ(menu->title(), "年级");
    // Asking for Chosen again after the revert shows that the rule compares the titles at that
    // moment and does not remember the earlier choice.
    menu->setStatus(PulldownMenu::Chosen);
    EXPECT_EQ(menu->status(), PulldownMenu::Normal);
    EXPECT_EQ(menu->label()->textColor(), ui::Color::hex(0x333333));

    // Label and triangle are centred together.
    ui::Rect label = menu->label()->frame();
    ui::Rect icon = menu->icon()->frame();
    EXPECT_DOUBLE_EQ(icon.origin.x, label.origin.x + label.size.width + 4);
    // The triangle is 10 wide. For a label 30 wide the group takes 30 + 4 + 10 = 44, so it starts
    // at 38 and leaves 38 on the right.
    EXPECT_NEAR(label.origin.x, 120 - (icon.origin.x + 10), 1e-9);
}

TEST_F(NavigationWidgetTest, MenuBarOpensTheTappedMenuAndReportsItsIndex)
{
    auto bar = MenuBar::create({ 0, 0, 300, 40 });
    bar->setMenus({ "年级", "科目", "类型" });
    std::vector<int> opened;
    // The block holds a reference to the local vector, so it may only run while this test body
    // does.
    bar->setMenuBlock([&](int index) { opened.push_back(index); });

    ASSERT_TRUE(bar->getMenu(2));
    // Three menus share the 300 equally, 100 each, so the one at index 2 starts at 200.
    EXPECT_EQ(bar->getMenu(2)->frame(), ui::Rect(200, 0, 100, 40));
    ASSERT_TRUE(ui::testing::tap(*bar->getMenu(1)));
    EXPECT_EQ(opened, std::vector<int> { 1 });
    EXPECT_EQ(bar->getMenu(1)->status(), PulldownMenu::Open);
    EXPECT_EQ(bar->getMenu(0)->status(), PulldownMenu::Normal);

    // The title has to change before the status: a menu still showing its first title would turn
    // Chosen into Normal.
    bar->setTitle("语文", 1);
    bar->setStatus(PulldownMenu::Chosen, 1);
    EXPECT_EQ(bar->getTitle(1), "语文");
    EXPECT_EQ(bar->getMenu(1)->status(), PulldownMenu::Chosen);
    bar->revertTitle(1);
    EXPECT_EQ(bar->getTitle(1), "科目");

    // An index without a menu is ignored.
    EXPECT_EQ(bar->getTitle(7), "");
    EXPECT_EQ(bar->getMenu(7), nullptr);
    // These setters return nothing to compare. The check is that they come back without failing,
    // for an index past the end and for a negative one.
    bar->setStatus(PulldownMenu::Open, 7);
    bar->setTitle("x", -1);
}

} // namespace
