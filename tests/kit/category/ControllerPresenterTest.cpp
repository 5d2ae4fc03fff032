/*
 * Checks which page and window ControllerPresenter answers with: the page last added to
 * AppControllers and the window of the application delegate. It also checks that
 * UIViewControllerORV presents on the page it is handed, whatever the presenter calls frontmost.
 * The last test leaves the fixture's installed presenter behind by building an environment of its
 * own, in which the first registered controller brings the installation about.
 */
#include "kit/category/ControllerPresenter.h"
#include "kit/app/AppBaseDelegate.h"
#include "kit/app/AppControllers.h"
#include "kit/app/AppUtil.h"
#include "kit/category/UIViewController+ORV.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"

namespace {

class PresenterPage : public ui::ViewController {
public:
    std::string className() const override { return "PresenterPage"; }
};

class ControllerPresenterTest : public testing_support::EnvironmentTest { };

} // namespace

TEST_F(ControllerPresenterTest, AnswersWhatTheRegistryAndTheApplicationWindowAnswer)
{
    EXPECT_TRUE(ControllerPresenter::isInstalled()) << "the fixture installs it as start-up does";
    EXPECT_EQ(ControllerPresenter::frontmostPage(), nullptr);
    auto a = std::make_shared<PresenterPage>();
    auto b = std::make_shared<PresenterPage>();
    AppControllers::addController(a);
    AppControllers::addController(b);
    EXPECT_EQ(ControllerPresenter::frontmostPage(), b);
    // Registering a page again brings it to the front. Once it is removed, the answer falls back
    // to b, which is still registered.
    AppControllers::addController(a);
    EXPECT_EQ(ControllerPresenter::frontmostPage(), a);
    AppControllers::removeController(a.get());
    EXPECT_EQ(ControllerPresenter::frontmostPage(), AppControllers::mostRecentController());
    EXPECT_EQ(ControllerPresenter::frontmostPage(), b);

    // Until the test makes its own delegate, only agreement with AppUtil is asked for, whatever
    // that answer is.
    EXPECT_EQ(ControllerPresenter::window(), AppUtil::getWindow());
    struct Delegate : AppBaseDelegate { };
    auto delegate = AppBaseDelegate::create<Delegate>();
    auto window = ui::Window::create();
    delegate->setWindow(window);
    EXPECT_EQ(ControllerPresenter::window(), window);
}

TEST_F(ControllerPresenterTest, TheKitPresentsOnThePageItIsGivenNotTheFrontmostOne)
{
    auto window = ui::Window::create();
    auto root = std::make_shared<PresenterPage>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto front = std::make_shared<PresenterPage>();
    root->presentViewController(front, false);
    // The frontmost page is another window's page the caller has nothing to do with.
    auto otherWindow = ui::Window::create();
    auto unrelated = std::make_shared<PresenterPage>();
    otherWindow->setRootViewController(unrelated);
    ControllerPresenter::install({ [unrelated] { return std::shared_ptr<ui::ViewController>(unrelated); }, {} });

    auto page = std::make_shared<PresenterPage>();
    EXPECT_FALSE(UIViewControllerORV::presentInNewNavigation(nullptr, page, false)) << "no page to present from";
    EXPECT_TRUE(UIViewControllerORV::presentInNewNavigation(front, page, false));
    // What front presents is the navigation controller put around page, not page itself.
    EXPECT_EQ(front->presentedViewController().get(), page->navigationController());
    // This would hold a presented page if the kit had asked the presenter for its frontmost page.
    EXPECT_EQ(unrelated->presentedViewController(), nullptr);
}

TEST_F(ControllerPresenterTest, AnEnvironmentThatSkippedStartUpIsFilledInWhenItsRegistryIsMade)
{
    // Declared before the environment, so it is destroyed after it and outlasts the paths' user.
    testing_support::TempDir root;
    os::Environment bare(os::Environment::Options {
        os::Paths::underRoot(root.path(), QM_RESOURCES_DIR), std::make_shared<os::VirtualClock>() });
    EXPECT_FALSE(ControllerPresenter::isInstalled());
    // Asking before anything is installed gives null instead of failing.
    EXPECT_EQ(ControllerPresenter::frontmostPage(), nullptr);
    auto page = std::make_shared<PresenterPage>();
    AppControllers::addController(page);
    EXPECT_TRUE(ControllerPresenter::isInstalled());
    EXPECT_EQ(ControllerPresenter::frontmostPage(), page);
}
