#pragma once

#include "DemoAccounts.h"
#include "EnvironmentTest.h"
#include "ScriptedService.h"

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <functional>
#include <memory>
#include <string>

class StandinServer;
struct StandinOptions;

namespace ui {
class NavigationController;
class Window;
} // namespace ui

namespace testing_support {


// The world a page lives in: the teacher edition, a key window of 375 x 667,
// a service (scripted by the test, or the stand-in in-process over loopback)
// and, when asked, a signed-in demo user. Time is virtual: it moves only by
// `advance` and `waitFor`, never with the machine's speed.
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
    // "user/login". Answers the user's record.
    DataItemPtr signIn(const std::string& phone = demo::kHeadmasterPhone);

    // The navigation stack in the window whose root page every `open` starts
    // from; made (and made the most recent page) on first use.
    std::shared_ptr<ui::NavigationController> navigation();
    // Pushes a new page of class T from the most recent page, as the kit's
    // openers do, and lets the push finish.
    template <class T> std::shared_ptr<T> open(bool withNavBar = false)
    {
        navigation();
        auto page = withNavBar ? BaseViewController::showBaseViewControllerWithNavBar<T>()
                               : BaseViewController::showBaseViewController<T>();
        settle();
        advance(kAnimationSeconds);
        return page;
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

    // Runs what is due now and waits (real time, bounded) for transfers in
    // flight and background jobs to hand their results back, without moving
    // virtual time.
    void settle();
    // Settles, then moves virtual time on in steps of `kStepSeconds`,
    // settling after each, until `done` holds or `virtualSeconds` passed.
    // Replies are awaited with the clock stopped, so what a page's timers
    // see does not depend on how fast the machine answers.
    bool waitFor(const std::function<bool()>& done, double virtualSeconds = 30.0);

    // Long enough for a push or present animation to finish.
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr double kStepSeconds = 0.1;

private:
    std::shared_ptr<ScriptedService> service_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::unique_ptr<StandinServer> standin_;
};

} // namespace testing_support
