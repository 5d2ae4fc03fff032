/*
 * Checks the record of pages, with its most recent entry, its path of class names and its lookup
 * by class, and then the ownership of the shared application delegate. The page classes only
 * report their names, which make up the path. Pages are held by the tests through shared pointers,
 * so a test decides when a page dies and can see that the record does not keep it alive.
 */
#include "kit/app/AppControllers.h"
#include "kit/app/AppBaseDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/EnvironmentTest.h"

namespace {

class PageA : public ui::ViewController {
public:
    std::string className() const override { return "PageA"; }
};
// Derives from PageA so that a lookup for PageA can also match a page of a derived class.
class PageB : public PageA {
public:
    std::string className() const override { return "PageB"; }
};
class PageC : public ui::ViewController {
public:
    std::string className() const override { return "PageC"; }
};

class AppControllersTest : public testing_support::EnvironmentTest { };

} // namespace

TEST_F(AppControllersTest, MostRecentIsTheLastRecordedAndThePathRunsOldestFirst)
{
    EXPECT_EQ(AppControllers::mostRecentController(), nullptr);
    EXPECT_EQ(AppControllers::stackPath(), "");
    auto a = std::make_shared<PageA>();
    auto b = std::make_shared<PageB>();
    auto c = std::make_shared<PageC>();
    // The temporary list holds its own references only until the loop ends; afterwards the test's
    // a, b and c are its only owners again.
    for (auto& page : std::vector<std::shared_ptr<ui::ViewController>> { a, b, c })
        AppControllers::addController(page);

    EXPECT_EQ(AppControllers::mostRecentController(), c);
    EXPECT_EQ(AppControllers::stackPath(), "/PageA/PageB/PageC");

    // C goes, B appears again.
    AppControllers::removeController(c.get());
    c.reset();
    // B is still recorded from the loop above. Adding it again must leave one entry, hence the
    // size of 2 and no second "/PageB" in the path.
    AppControllers::addController(b);
    EXPECT_EQ(AppControllers::mostRecentController(), b);
    EXPECT_EQ(AppControllers::stackPath(), "/PageA/PageB");
    EXPECT_EQ(AppControllers::sharedAppControllers()->controllerStack().size(), 2u);
}

TEST_F(AppControllersTest, APageReleasedWhileRecordedIsNeverReturned)
{
    auto a = std::make_shared<PageA>();
    AppControllers::addController(a);
    {
        // The test's only strong reference ends with this block, so a record that owned its pages
        // would still return PageC below.
        auto gone = std::make_shared<PageC>();
        AppControllers::addController(gone);
        // Destroyed without removing itself.
    }
    EXPECT_EQ(AppControllers::mostRecentController(), a);
    EXPECT_EQ(AppControllers::getViewController<PageC>(), nullptr);
    EXPECT_EQ(AppControllers::stackPath(), "/PageA");
}

TEST_F(AppControllersTest, LookupByClassFindsTheOldestPageOfThatClassOrDerived)
{
    auto b = std::make_shared<PageB>();
    auto a = std::make_shared<PageA>();
    AppControllers::addController(b);
    AppControllers::addController(a);
    // The page recorded first wins over the exact class: B was added before A and is a PageA by
    // inheritance.
    EXPECT_EQ(AppControllers::getViewController<PageA>(), b);
    EXPECT_EQ(AppControllers::getViewController<PageB>(), b);
    EXPECT_EQ(AppControllers::getViewController<PageC>(), nullptr);
}

TEST_F(AppControllersTest, RemovingAnUnrecordedPageChangesNothing)
{
    auto a = std::make_shared<PageA>();
    auto c = std::make_shared<PageC>();
    AppControllers::addController(a);
    // A second add of the same page makes no second entry, and null is ignored both when adding
    // and when removing.
    AppControllers::addController(a);
    AppControllers::removeController(c.get());
    AppControllers::removeController(nullptr);
    AppControllers::addController(nullptr);
    EXPECT_EQ(AppControllers::stackPath(), "/PageA");
}

namespace {
class TestDelegate : public AppBaseDelegate {
public:
    // Stays null unless a test sets it, so a delegate without a counter is destroyed uncounted.
    int* destroyed = nullptr;
    ~TestDelegate() override
    {
        if (destroyed)
            ++*destroyed;
    }
};
} // namespace

TEST_F(AppControllersTest, TheLastDelegateMadeIsSharedAndOwnsTheOverlayWindow)
{
    int destroyed = 0;
    auto first = AppBaseDelegate::create<TestDelegate>();
    // Only the first delegate gets the counter, so a count of 1 later can only mean that this one
    // was destroyed.
    first->destroyed = &destroyed;
    first.reset();
    EXPECT_EQ(destroyed, 0) << "the shared delegate is owned";

    auto second = AppBaseDelegate::create<TestDelegate>();
    // The release happens inside the second create call, before the test touches the new delegate.
    EXPECT_EQ(destroyed, 1) << "an earlier delegate is released when replaced";
    EXPECT_EQ(AppBaseDelegate::sharedDelegate(), second);

    // No window of its own: the first normal-level window, else the key window.
    EXPECT_EQ(AppBaseDelegate::getWindow(), ui::Application::shared().keyWindow());
    auto window = ui::Window::create();
    // Once the delegate has a window of its own, that window takes precedence over the key window
    // returned before.
    second->setWindow(window);
    EXPECT_EQ(AppBaseDelegate::getWindow(), window);

    second->networkNotifierActive();
    EXPECT_TRUE(second->isNetworkNotifierActive());
    second->networkNotifierRemove();
    EXPECT_FALSE(second->isNetworkNotifierActive());
}
