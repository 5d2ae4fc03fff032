/*
 * Checks the view geometry and tree helpers by building small views in memory, calling one helper
 * after another and comparing the resulting frames. Within a test the calls often build on each
 * other, so an expected frame holds the effect of the earlier calls too. The layout helpers change
 * the view they are given and leave its neighbours alone, while the stacking and group helpers
 * take a list and return whether they moved it. Later tests attach views to parents and windows,
 * because lookups, stacking order and visibility depend on the tree.
 */
#include "kit/category/UIScreen+ScreenSize.h"
#include "kit/category/UIScrollView+HorizontalPager.h"
#include "kit/category/UIView+AdjustPosition.h"
#include "kit/category/UIView+AdjustSize.h"
#include "kit/category/UIView+Misc.h"
#include "kit/category/UIView+Sibling.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"

namespace {

using ViewPtr = std::shared_ptr<ui::View>;

// Adds just a short way to make a plain view from x, y, width and height to the shared
// environment.
class ViewGeometryTest : public testing_support::EnvironmentTest {
protected:
    static ViewPtr box(double x, double y, double w, double h) { return ui::View::create({ x, y, w, h }); }
};

TEST_F(ViewGeometryTest, EdgeSettersMoveAndKeepTheSize)
{
    auto v = box(10, 10, 100, 20);
    UIViewMisc::setRight(*v, 300);
    EXPECT_EQ(v->frame(), ui::Rect(200, 10, 100, 20));
    UIViewMisc::setBottom(*v, 50);
    EXPECT_EQ(v->frame(), ui::Rect(200, 30, 100, 20));
    // A centre of 0 on a view 100 wide puts its left edge at 0 - 100 / 2 = -50.
    UIViewMisc::setCenterX(*v, 0);
    EXPECT_EQ(v->frame(), ui::Rect(-50, 30, 100, 20));
    // The next three calls are checked together: centring a height of 20 on 0 gives y -10, the
    // added 10 makes the height 30 and leaves the top alone, and taking 5 off the top gives -15.
    UIViewMisc::setCenterY(*v, 0);
    UIViewMisc::addHeight(*v, 10);
    UIViewMisc::reduceTop(*v, 5);
    EXPECT_EQ(v->frame(), ui::Rect(-50, -15, 100, 30));
    UIViewAdjustSize::setWidth(*v, 7);
    // The width changes from the left edge, so the right edge is -50 + 7 = -43.
    EXPECT_EQ(UIViewMisc::right(*v), -43);
}

TEST_F(ViewGeometryTest, CentringUsesTheOtherViewsSizeOnly)
{
    auto v = box(0, 0, 100, 20);
    auto other = box(1000, 500, 320, 60);
    UIViewAdjustPosition::horizontalCenterInView(*v, *other);
    UIViewAdjustPosition::verticalCenterInView(*v, *other);
    // The result is in the other view's own coordinates, as if it were the parent: (320 - 100) / 2
    // = 110 and (60 - 20) / 2 = 20. Its origin of 1000, 500 must not be added.
    EXPECT_EQ(v->frame().origin, (ui::Point { 110, 20 }));
}

TEST_F(ViewGeometryTest, SiblingsAndNullOthers)
{
    auto other = box(100, 40, 50, 30);
    auto v = box(0, 0, 20, 10);
    // The left edge is 100 + 50 + 5 = 155. The last argument also makes the view take the other's
    // top and height, which is why y becomes 40 and the height 30.
    UIViewSibling::rightOfView(*v, other.get(), 5, true);
    EXPECT_EQ(v->frame(), ui::Rect(155, 40, 20, 30));
    // The view's own width counts here: 100 - 5 - 20 = 75. Top and height stay as the call before
    // left them.
    UIViewSibling::leftOfView(*v, other.get(), 5);
    EXPECT_EQ(v->frame(), ui::Rect(75, 40, 20, 30));
    // The top goes below the other's bottom edge plus the gap: 40 + 30 + 2 = 72.
    UIViewSibling::bottomOfView(*v, other.get(), 2);
    EXPECT_EQ(v->frame().y(), 72);
    // Without a neighbour there is nothing to measure from, so both calls must leave the frame as
    // it was.
    UIViewSibling::bottomOfView(*v, nullptr, 2);
    UIViewSibling::leftOfView(*v, nullptr);
    EXPECT_EQ(v->frame(), ui::Rect(75, 72, 20, 30));
    auto small = box(0, 0, 10, 10);
    // The middle lines meet at 40 + 30 / 2 = 55, so a view 10 high starts at 50. Its x is not
    // touched, as the next frame shows.
    UIViewSibling::sameHorizontalMidLineOfView(*small, *other);
    EXPECT_EQ(small->frame().y(), 50);
    UIViewAdjustSize::sameTopAndHeightOfView(*small, *other);
    EXPECT_EQ(small->frame(), ui::Rect(0, 40, 10, 30));
}

// A stack first has to fit with its padding. The free space then decides between equal gaps
// everywhere and a fixed padding at both ends.
TEST_F(ViewGeometryTest, StackingSpreadsOrPacksTheVisibleViews)
{
    struct Case {
        int count;
        double size, padding, maximum;
        bool moved;
        std::vector<double> at;
    };
    // The gap compared with the padding is what remains between the views once both ends have
    // theirs: (100 - 2 x 10 - 40) / 1 = 40 in the first row. Spreading then shares all free space
    // equally, ends included: (100 - 40) / 3 = 20, so the tops are 20 and 60. In the third row the
    // gap is (90 - 20 - 60) / 2 = 5, giving 10, 10 + 25 and 35 + 25.
    const Case cases[] = {
        { 2, 20, 10, 100, true, { 20, 60 } }, // gap 40 > 10: spread evenly
        { 2, 20, 30, 100, false, { 0, 0 } }, // 2 x 30 + 40 reaches 100
        { 3, 20, 10, 90, true, { 10, 35, 60 } }, // gap 5 <= 10: from the padding
        { 1, 20, 10, 100, true, { 40 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " views, padding " << c.padding);
        std::vector<ViewPtr> views;
        for (int i = 0; i < c.count; ++i)
            views.push_back(box(0, 0, 10, c.size));
        EXPECT_EQ(UIViewAdjustPosition::verticalCenterWithSubviews(views, c.padding, c.maximum), c.moved);
        for (int i = 0; i < c.count; ++i)
            EXPECT_DOUBLE_EQ(views[i]->frame().y(), c.at[i]);
    }
    std::vector<ViewPtr> row { box(0, 0, 30, 10), box(0, 0, 30, 10) };
    EXPECT_TRUE(UIViewAdjustPosition::horizontalCenterWithSubviews(row, 5, 100));
    // The same rule along x: (100 - 60) / 3 = 13.33 before the first view, and 13.33 + 30 + 13.33
    // = 56.67 for the second.
    EXPECT_NEAR(row[0]->frame().x(), 13.33, 0.01);
    EXPECT_NEAR(row[1]->frame().x(), 56.67, 0.01);
    // An empty list has nothing to place and is reported as not moved.
    EXPECT_FALSE(UIViewAdjustPosition::verticalCenterWithSubviews({}, 0, 100));
}

TEST_F(ViewGeometryTest, InvisibleViewsAreLeftOut)
{
    auto hidden = box(0, 0, 10, 20);
    hidden->setHidden(true);
    auto faint = box(0, 0, 10, 20);
    // An alpha of 0.01 already counts as invisible. A label without text and an image view without
    // a picture are left out as well, although both have a size.
    faint->setAlpha(0.01);
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, 10, 20));
    auto image = std::make_shared<ui::ImageView>();
    image->setFrame({ 0, 0, 10, 20 });
    auto shown = box(0, 5, 10, 20);
    std::vector<ViewPtr> views { hidden, faint, label, image, shown };
    EXPECT_TRUE(UIViewAdjustPosition::verticalCenterWithSubviews(views, 0, 100));
    // The one remaining view is centred as if it were alone: (100 - 20) / 2 = 40. Had the others
    // taken part, their 80 points would have changed this.
    EXPECT_EQ(shown->frame().y(), 40);
    for (auto& v : { hidden, faint, ViewPtr(label), ViewPtr(image) })
        EXPECT_EQ(v->frame().y(), 0);
    label->setText("x");
    EXPECT_TRUE(UIViewAdjustPosition::isVisibleForLayout(*label));
}

TEST_F(ViewGeometryTest, GroupCentringMovesTheSpanTogether)
{
    auto container = box(0, 0, 320, 100);
    // The views span 10 to 50, which is 40 points. Centred in 100 the span starts at 30, so both
    // views move down by 20 and keep the 10 points between them.
    std::vector<ViewPtr> views { box(0, 10, 10, 10), box(0, 30, 10, 20) };
    EXPECT_TRUE(UIViewAdjustPosition::makeSubviewsVerticalCenter(*container, views));
    EXPECT_EQ(views[0]->frame().y(), 30);
    EXPECT_EQ(views[1]->frame().y(), 50);
    EXPECT_FALSE(UIViewAdjustPosition::makeSubviewsVerticalCenter(*container, {}));
}

TEST_F(ViewGeometryTest, HeightFromSubviews)
{
    auto v = box(0, 0, 100, 500);
    auto hidden = box(0, 0, 10, 300);
    hidden->setHidden(true);
    v->addSubview(hidden);
    // A view without width and height must not stretch the parent, even at y 400. Together with
    // the hidden one, nothing is left to measure and the height becomes 0.
    v->addSubview(box(0, 400, 0, 0));
    UIViewAdjustSize::heightFromSubViews(*v);
    EXPECT_EQ(v->frame().height(), 0);
    v->addSubview(box(0, 20, 10, 30));
    UIViewAdjustSize::heightFromSubViewsWithBottomMargin(*v, 8);
    // The lowest edge that counts is 20 + 30 = 50, and the margin of 8 comes on top.
    EXPECT_EQ(v->frame().height(), 58);
}

// A type of its own, so that a search by class can tell these views from the plain ones around
// them.
class Marker : public ui::View { };

TEST_F(ViewGeometryTest, TreeLookups)
{
    auto root = box(0, 0, 100, 100);
    auto first = box(0, 0, 10, 10), second = box(0, 0, 10, 10);
    auto deep = std::make_shared<Marker>(), shallow = std::make_shared<Marker>();
    root->addSubview(first);
    root->addSubview(second);
    first->addSubview(deep);
    second->addSubview(shallow);
    // The search goes depth first: the marker inside the first child wins over the one inside the
    // second, though both are equally deep.
    EXPECT_EQ(UIViewMisc::findSubViewWithClass<Marker>(*root), deep) << "a child's match before the next sibling's";
    EXPECT_EQ(UIViewMisc::findSubViewWithClass<ui::Label>(*root), nullptr);
    auto inner = box(0, 0, 1, 1);
    deep->addSubview(inner);
    EXPECT_EQ(UIViewMisc::parentViewWithClass<Marker>(*inner), deep.get());
    EXPECT_EQ(UIViewMisc::parentViewWithClass<Marker>(*deep), nullptr) << "starts at the parent";

    // The view moves to the end of its parent's list, which puts it in front of its siblings.
    UIViewMisc::reMaskCurrentView(*first);
    EXPECT_EQ(root->subviews().back(), first);
    UIViewMisc::reMaskCurrentView(*root); // no parent: nothing
}

TEST_F(ViewGeometryTest, ParentsVisibleNeedsAShownWindow)
{
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto container = box(0, 0, 10, 10), v = box(0, 0, 1, 1);
    container->addSubview(v);
    EXPECT_FALSE(UIViewMisc::parentsVisible(*v)) << "not in a window";
    window->addSubview(container);
    v->setHidden(true);
    // The view itself is hidden by now, but just its ancestors and their window are asked.
    EXPECT_TRUE(UIViewMisc::parentsVisible(*v)) << "its own flag does not count";
    container->setHidden(true);
    EXPECT_FALSE(UIViewMisc::parentsVisible(*v));
    // A view without a parent counts as not shown.
    EXPECT_FALSE(UIViewMisc::parentsVisible(*box(0, 0, 1, 1)));
}

TEST_F(ViewGeometryTest, ScreenAndPager)
{
    EXPECT_EQ(UIScreenScreenSize::screenWidth(), 375);
    EXPECT_EQ(UIScreenScreenSize::screenHeight(), 667);
    EXPECT_EQ(UIScreenScreenSize::statusBarHeight(), 20);
    ui::Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(UIScreenScreenSize::statusBarHeight(), 0);

    auto pager = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 100));
    pager->setContentSize({ 320 * 4, 100 });
    // With pages 320 wide, one point short of the boundary already counts as the next page, while
    // two points short still belongs to the page before.
    for (auto [offset, page] : { std::pair { 318.0, 0 }, { 319.0, 1 }, { 320.0, 1 } }) {
        pager->setContentOffset({ offset, 0 });
        EXPECT_EQ(UIScrollViewHorizontalPager::getHorizontalPageIndex(*pager), page) << offset;
    }
    UIScrollViewHorizontalPager::scrollToHorizontalPageIndex(*pager, 3, false);
    // Page 3 counts from zero, so it starts at 3 x 320 = 960.
    EXPECT_EQ(pager->contentOffset().x, 960);
    // A scroll view made without a frame or content still has to give a page number, and that is
    // 0.
    EXPECT_EQ(UIScrollViewHorizontalPager::getHorizontalPageIndex(*std::make_shared<ui::ScrollView>()), 0);
}

} // namespace
