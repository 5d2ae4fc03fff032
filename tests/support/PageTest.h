#pragma once

#include "DemoAccounts.h"
#include "EnvironmentTest.h"
#include "ScriptedService.h"

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"

#include <functional>
#include <memory>
#include <string>

class StandinServer;
struct StandinOptions;

namespace ui {
class NavigationController;
class TableView;
class ViewController;
class Window;
} // namespace ui

namespace testing_support {

// The world a page lives in: the teacher edition, a key window of 375 x 667
// holding the app's own shell (its root page presenting the login page or the
// user's tab bar, their navigation stacks with the app's bar), a service
// (scripted by the test, or the stand-in in-process over loopback) and, when
// asked, a signed-in demo user. Pages open as a tap in the app opens them:
// pushed from the page the user sees, the first tab's page of a signed-in
// user or the login page. Time is virtual: it moves only by `advance` and
// `waitFor`, never with the machine's speed.
class PageTest : public EnvironmentTest {
protected:
    PageTest();
    ~PageTest() override;

    // The scripted service every request goes to until `useStandin`.
    ScriptedService& service() { return *service_; }
    const std::shared_ptr<ScriptedService>& scriptedService() const { return service_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }

    // Starts the stand-in on 127.0.0.1 with the demo school and sends every
    // request to it through the real transport from now on.
    void useStandin();
    void useStandin(StandinOptions options);
    StandinServer& standin() { return *standin_; }

    // Signs in the demo user of that phone, leaving the session as a
    // successful sign-in does; with the stand-in the sign-in is a real
    // "user/login". A shell showing the login page moves on to the user's
    // tab bar, as it does after a sign-in there; one showing another user's
    // tab bar starts again from its root page, as a logout and a sign-in do.
    // Answers the user's record.
    DataItemPtr signIn(const std::string& phone = demo::kHeadmasterPhone);

    // The navigation stack of the shell whose top page every `open` starts
    // from: the selected tab's stack of a signed-in user, else the login
    // page's. The shell is made on first use; the requests its first page
    // sends are not kept in `service().sent()`. When the app takes the stack
    // away (a finished login flow), the stack the shell shows now follows.
    std::shared_ptr<ui::NavigationController> navigation();
    // The shell's root page (made on first use, as `navigation` makes it).
    std::shared_ptr<AppOpenViewController> shell();
    // The page on top of the shell's shown stack (`navigation()`): the page a
    // push from the page the user sees lands on.
    std::shared_ptr<ui::ViewController> top();
    // That page as a T (null when it is another page).
    template <class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(top()); }
    // The page the user sees now, the one a test's tap or opener starts from.
    static std::shared_ptr<ui::ViewController> shownPage() { return ControllerPresenter::frontmostPage(); }
    // That page as a T (null when it is another page): the page a present,
    // an alert or a flow that swaps the stack leaves in front.
    template <class T> static std::shared_ptr<T> front() { return std::dynamic_pointer_cast<T>(shownPage()); }
    // Lets what a tap sent and the push it started finish, then answers the
    // page on top of the shown stack as a T (null when it is another page).
    template <class T> std::shared_ptr<T> pushed()
    {
        settle();
        advance(kAnimationSeconds);
        return top<T>();
    }
    // Pushes a new page of class T from the shown page, as a tap there
    // does, and lets the push finish.
    template <class T> std::shared_ptr<T> open(bool withNavBar = false)
    {
        navigation();
        auto page = withNavBar ? BaseViewController::showBaseViewControllerWithNavBar<T>(shownPage())
                               : BaseViewController::showBaseViewController<T>(shownPage());
        settle();
        advance(kAnimationSeconds);
        return page;
    }
    // Taps the tab of the signed-in user's tab bar whose first page is a T,
    // as the user does; that tab's stack becomes `navigation()`. Answers the
    // tab's first page (null, failing the test, when the bar has no such tab
    // or the tap does not reach it).
    template <class T> std::shared_ptr<T> openTab()
    {
        return std::dynamic_pointer_cast<T>(
            selectTab([](ui::ViewController& page) { return dynamic_cast<T*>(&page) != nullptr; }));
    }
    // Runs `opener` (a page's own opener) from the navigation stack and lets
    // the push finish.
    template <class Opener> auto openWith(Opener opener)
    {
        navigation();
        auto page = opener();
        settle();
        advance(kAnimationSeconds);
        return page;
    }

    // Taps a row of `table` as a finger does (`ui::testing::tapRow`) and
    // settles what the tap sent. False when the tap did not reach the row.
    bool tapRow(ui::TableView& table, int row, int section = 0);

    // Runs what is due now and waits (real time, bounded) for transfers in
    // flight and background jobs to hand their results back, without moving
    // virtual time.
    void settle();
    // Settles, then moves virtual time on in steps of `kStepSeconds`,
    // settling after each, until `done` holds or `virtualSeconds` passed.
    // Replies are awaited with the clock stopped, so what a page's timers
    // see does not depend on how fast the machine answers.
    bool waitFor(const std::function<bool()>& done, double virtualSeconds = 30.0);
    // `settle` to hand on, for a gallery that settles before it draws.
    std::function<void()> settling()
    {
        return [this] { settle(); };
    }

    // Long enough for a push or present animation to finish.
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr double kStepSeconds = 0.1;

private:
    std::shared_ptr<ScriptedService> service_;
    std::shared_ptr<ui::Window> window_;
    // The stack the shell shows now (null before the shell exists).
    std::shared_ptr<ui::NavigationController> shownNavigation() const;
    // Whether the shell shows `nav` (presented, or as one of its tabs' stacks).
    bool inShell(const std::shared_ptr<ui::NavigationController>& nav) const;
    // Dismisses what the root page presents and lets it decide again.
    void restartShell();
    std::shared_ptr<ui::ViewController> selectTab(const std::function<bool(ui::ViewController&)>& isFirstPage);

    std::shared_ptr<AppOpenViewController> shell_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::unique_ptr<StandinServer> standin_;
};

} // namespace testing_support
