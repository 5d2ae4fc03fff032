// The desktop build of the teacher and institution edition.
#include "kit/app/AppControllers.h"
#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIButton+ExclusiveTouch.h"
#include "kit/category/UIButton+ForbidMultiClick.h"
#include "kit/category/UINavigationController+ORV.h"
#include "kit/constant/AppSettings.h"
#include "kit/net/HttpEngine.h"
#include "kit/view/UIWebViewEx.h"
#include "kit/view/WebPageLoader.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/qt/DesktopApp.h"
#include "platform/qt/QtImageCodecs.h"
#include "platform/qt/QtMediaBackends.h"
#include "platform/qt/QtWebEngine.h"
#include "platform/services/AddressBook.h"
#include "platform/services/PushServiceReplies.h"
#include "platform/ui/Application.h"
#include "platform/ui/NamedImages.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/ServiceGeocoder.h"
#include "teacher/AppConfig.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/guide/GuideViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <unistd.h>

// The sanitizer build runs the web engine's browser side inside the app,
// uninstrumented: its own sized deletes trip the new-delete size check, and
// it keeps process-wide objects until exit. The environment's ASAN_OPTIONS
// still override these.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QM_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:new_delete_type_mismatch=0";
}
#endif

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

struct Flags {
    std::string dataDir;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string demoPhone;
    std::string demoPassword = "qm123456";
    std::string homeScreenshot;
    std::string demoWebPage;
    double demoHold = 5;
    // How long each web page stays open; the hold when not given.
    double demoStay = -1;
    std::string stateFile;
    std::string cameraFrames;
    std::string contactsFile;
    bool exitAfterFirstFrame = false;
    bool help = false;
    std::string error;
};

void usage()
{
    std::printf(
        "usage: quillmere [--data-dir DIR] [--api-base URL] [--set NAME=VALUE] [--offscreen]\n"
        "                 [--screenshot FILE] [--demo-login PHONE [--demo-password TEXT] [--home-screenshot FILE]]\n"
        "                 [--exit-after-first-frame] [--state-file FILE] [--camera-frames DIR]\n"
        "                 [--contacts FILE.vcf] [--demo-web-page URL [--demo-hold SECONDS] [--demo-stay SECONDS]]\n"
        "                 [--input-method-script FILE]\n"
        "  --api-base URL             scheme and host of the service (default https://api.quillmere.example)\n"
        "  --set NAME=VALUE           any setting by its name (web-host, partner-id, version-name, ...)\n"
        "  --offscreen                paint without a window (also when there is no display)\n"
        "  --screenshot FILE          where the offscreen picture goes; with --demo-login the login\n"
        "                             page goes to FILE and the home page to --home-screenshot (default\n"
        "                             beside FILE, \"-home\" added to its name)\n"
        "  --demo-login PHONE         log in as PHONE by itself, write the pictures and quit\n"
        "  --demo-web-page URL        with --demo-login: stays on the home page, then opens URL as a web\n"
        "                             page, closes it, opens and closes it again, and quits; each step\n"
        "                             prints a \"demo:\" line and holds for --demo-hold seconds (default 5);\n"
        "                             a picture of the page goes beside FILE, \"-web\" added to its name\n"
        "  --demo-stay SECONDS        how long each web page stays open (default the hold); without\n"
        "                             --demo-web-page, how long the home page stays open\n"
        "  --exit-after-first-frame   quit once the first page is painted; prints the time it took, the\n"
        "                             libraries loaded and the page faults taken by then\n"
        "  --state-file FILE          keep FILE up to date with the pages shown, the requests in flight and\n"
        "                             the view tree of the front window (screen points), for scripts that\n"
        "                             drive the window\n"
        "  --camera-frames DIR        the camera plays the PNG and JPEG pictures of DIR instead of using\n"
        "                             the desktop's video device (an empty DIR: a device without camera)\n"
        "  --contacts FILE.vcf        the phone's address book: the people of a vCard file (without it\n"
        "                             the address book is empty)\n"
        "  --input-method-script FILE for scripts that drive the window where no input method runs: each\n"
        "                             line added to FILE (\"preedit TEXT\", \"commit TEXT\") reaches the window\n"
        "                             as an input method's event; the state file tells what the window\n"
        "                             answers the input method\n");
}

Flags parse(int argc, char** argv, qtbackend::DesktopOptions& options)
{
    Flags flags;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 < argc)
                return argv[++i];
            flags.error = arg + " needs a value";
            return "";
        };
        if (arg == "--data-dir")
            flags.dataDir = value();
        else if (arg == "--camera-frames")
            flags.cameraFrames = value();
        else if (arg == "--contacts")
            flags.contactsFile = value();
        else if (arg == "--api-base")
            flags.settings.emplace_back("api-base", value());
        else if (arg == "--set") {
            std::string pair = value();
            auto eq = pair.find('=');
            if (eq == std::string::npos)
                flags.error = "--set needs NAME=VALUE";
            else
                flags.settings.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        } else if (arg == "--offscreen")
            options.offscreen = true;
        else if (arg == "--screenshot")
            options.screenshotPath = value();
        else if (arg == "--demo-login")
            flags.demoPhone = value();
        else if (arg == "--home-screenshot")
            flags.homeScreenshot = value();
        else if (arg == "--demo-web-page")
            flags.demoWebPage = value();
        else if (arg == "--demo-stay") {
            const std::string text = value();
            char* end = nullptr;
            flags.demoStay = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(flags.demoStay >= 0))
                flags.error = "--demo-stay needs a number of seconds";
        } else if (arg == "--demo-hold") {
            std::string text = value();
            char* end = nullptr;
            flags.demoHold = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(flags.demoHold >= 0))
                flags.error = "--demo-hold needs a number of seconds";
        } else if (arg == "--demo-password")
            flags.demoPassword = value();
        else if (arg == "--state-file")
            flags.stateFile = value();
        else if (arg == "--input-method-script")
            options.inputMethodScript = value();
        else if (arg == "--exit-after-first-frame")
            flags.exitAfterFirstFrame = true;
        else if (arg == "--help" || arg == "-h")
            flags.help = true;
        else
            flags.error = "unknown flag " + arg;
    }
    if (!flags.demoWebPage.empty() && flags.demoPhone.empty())
        flags.error = "--demo-web-page needs --demo-login";
    return flags;
}

// The page the user looks at, once it has finished appearing: the demo run
// steps through the app from outside, with no page of its own.
std::shared_ptr<ui::ViewController> shownPage()
{
    auto page = ControllerPresenter::frontmostPage();
    if (!page || page->appearanceState() != ui::ViewController::AppearanceState::Appeared)
        return nullptr;
    return page;
}

// The shown page once the first-run guide is passed: a guide on screen is
// stepped through as a user would, and nothing is answered yet.
std::shared_ptr<ui::ViewController> pageAfterGuide()
{
    auto page = shownPage();
    if (auto guide = std::dynamic_pointer_cast<GuideViewController>(page)) {
        guide->handleEnterButton();
        return nullptr;
    }
    return page;
}

// Checks `ready` every `interval` seconds on the run loop; runs `then` once it
// holds, or gives up after `timeoutSeconds` with an error exit.
void when(std::function<bool()> ready, std::function<void()> then, const std::string& what, double interval = 0.1,
    double timeoutSeconds = 30.0)
{
    auto& loop = os::Environment::current().runLoop();
    double deadline = loop.now() + timeoutSeconds;
    auto check = std::make_shared<std::function<void()>>();
    *check = [check, ready = std::move(ready), then = std::move(then), what, deadline, interval, &loop] {
        if (ready()) {
            then();
            *check = nullptr;
            return;
        }
        if (loop.now() > deadline) {
            std::fprintf(stderr, "quillmere: gave up waiting for %s (pages: %s)\n", what.c_str(),
                AppControllers::stackPath().c_str());
            *check = nullptr;
            qtbackend::quitDesktop(1);
            return;
        }
        loop.schedule(interval, [check] {
            if (*check)
                (*check)();
        });
    };
    loop.post([check] { (*check)(); });
}

std::string besidePath(const std::string& path, const std::string& suffix)
{
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix + ".png";
    return path.substr(0, dot) + suffix + path.substr(dot);
}

bool screenshot(const qtbackend::DesktopOptions& options, const std::string& path)
{
    if (!qtbackend::writeScreenshot(options, path)) {
        std::fprintf(stderr, "quillmere: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("screenshot written to %s\n", path.c_str());
    return true;
}

void demoStep(const std::string& what)
{
    std::printf("demo: %s\n", what.c_str());
    std::fflush(stdout);
}

// Opens `url` as a web page over the shown page, as a tile would, waits for
// it to load, closes it again (a picture of it, beside the login page's,
// just before), and does it all `rounds` times, holding after each step so a
// script outside can look at the process; then quits.
void runDemoWebPage(
    const qtbackend::DesktopOptions& options, const std::string& url, double hold, double stay, int round, int rounds)
{
    auto& loop = os::Environment::current().runLoop();
    const std::string name = "web page " + std::to_string(round);
    loop.schedule(hold, [=, &loop, &options] {
        auto page = WebpageViewController::openUrl(ControllerPresenter::frontmostPage(), url, "");
        if (!page) {
            std::fprintf(stderr, "quillmere: %s is not a web page\n", url.c_str());
            return qtbackend::quitDesktop(1);
        }
        auto ended = [page] { return page->isLoadingFinished() || !page->eventView()->isHidden(); };
        when(
            ended,
            [=, &loop, &options] {
                if (!page->isLoadingFinished() || !page->webView()->engine()) {
                    std::fprintf(stderr, "quillmere: %s did not load in the web engine\n", url.c_str());
                    return qtbackend::quitDesktop(1);
                }
                demoStep(name + " loaded");
                loop.schedule(stay, [=, &options] {
                    if (!screenshot(options, besidePath(options.screenshotPath, "-web")))
                        return qtbackend::quitDesktop(1);
                    page->closeViewController(false);
                    // Only a weak hold: the closed page must be free to go.
                    std::weak_ptr<WebpageViewController> closed = page;
                    when(
                        [closed] {
                            auto shown = shownPage();
                            return shown && shown != closed.lock();
                        },
                        [=, &options] {
                            demoStep(name + " closed");
                            if (round < rounds)
                                return runDemoWebPage(options, url, hold, stay, round + 1, rounds);
                            os::Environment::current().runLoop().schedule(hold, [] { qtbackend::quitDesktop(0); });
                        },
                        "the page under " + name);
                });
            },
            name, 0.1, 120.0);
    });
}

// Passes the guide, types the demo account into the start-up login page and
// logs in; pictures of the login page and of the home page the login leads to.
void runDemoLogin(const qtbackend::DesktopOptions& options, const Flags& flags)
{
    std::string loginShot = options.screenshotPath;
    std::string homeShot = flags.homeScreenshot.empty() ? besidePath(loginShot, "-home") : flags.homeScreenshot;
    auto isLoginPage = [] { return std::dynamic_pointer_cast<HomeLoginViewController>(pageAfterGuide()) != nullptr; };
    auto loggedIn = [] {
        auto page = shownPage();
        return page && !std::dynamic_pointer_cast<HomeLoginViewController>(page)
            && AppUtil::networkActivityCount() == 0;
    };
    when(
        isLoginPage,
        [=, &options] {
            if (!screenshot(options, loginShot))
                return qtbackend::quitDesktop(1);
            auto login = std::dynamic_pointer_cast<HomeLoginViewController>(shownPage());
            login->phoneField()->setText(flags.demoPhone);
            login->passwordField()->setText(flags.demoPassword);
            login->onLogin();
            when(
                loggedIn,
                [=, &options] {
                    // Pictures of the home page arrive just after its data.
                    os::Environment::current().runLoop().schedule(1.5, [=, &options] {
                        if (!screenshot(options, homeShot))
                            return qtbackend::quitDesktop(1);
                        // Without a web page, --demo-stay keeps the home page open
                        // that long for a script to drive.
                        if (flags.demoWebPage.empty() && flags.demoStay >= 0) {
                            os::Environment::current().runLoop().schedule(
                                flags.demoStay, [] { qtbackend::quitDesktop(0); });
                            return;
                        }
                        if (flags.demoWebPage.empty())
                            return qtbackend::quitDesktop(0);
                        demoStep("logged in");
                        runDemoWebPage(options, flags.demoWebPage, flags.demoHold,
                            flags.demoStay < 0 ? flags.demoHold : flags.demoStay, 1, 2);
                    });
                },
                "the home page after logging in as " + flags.demoPhone);
        },
        "the login page");
}

// CPU time the process has used so far (all threads, the loader included).
double processCpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Page faults the process has taken so far: where a first touch of a page is
// costly, they tell much of what a start costs beyond its CPU work.
long processPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Shared objects in the process, the program and the kernel's vDSO left
// out: what the loader brought in by the first frame, by file name.
std::vector<std::string> loadedLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (!path.empty() && path.find("linux-vdso") == std::string_view::npos) {
                const auto slash = path.rfind('/');
                static_cast<std::vector<std::string>*>(data)->emplace_back(
                    slash == std::string_view::npos ? path : path.substr(slash + 1));
            }
            return 0;
        },
        &names);
    return names;
}

// Paints the first page after the guide (the login page, or the home page of
// a stored login) and quits, printing the time since `started` (the start of
// main), the process's CPU time and the wall clock when the frame was
// painted, so a launcher can count from before it started the process.
// Writing the picture comes after and counts in none of them. A guide on the
// way is passed as a user would, and counts.
void runUntilFirstFrame(const qtbackend::DesktopOptions& options, SteadyTime started)
{
    when([] { return pageAfterGuide() != nullptr; },
        [&options, started] {
            double ms = 0, cpu = 0;
            long faults = 0;
            std::vector<std::string> libraries;
            timespec wall {};
            bool written = qtbackend::writeScreenshot(options, options.screenshotPath, [&] {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                cpu = processCpuMilliseconds();
                faults = processPageFaults();
                clock_gettime(CLOCK_REALTIME, &wall);
                libraries = loadedLibraries();
            });
            std::printf("first frame painted after %.1f ms from main, %.1f ms CPU, at %lld.%06ld with %zu libraries "
                        "loaded and %ld page faults taken\n",
                ms, cpu, static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000, libraries.size(), faults);
            std::string names;
            for (const auto& name : libraries)
                names += " " + name;
            std::printf("libraries at the first frame:%s\n", names.c_str());
            std::fflush(stdout);
            qtbackend::quitDesktop(written ? 0 : 1);
        },
        "the first page", 0.005);
}

// One line a view, indented by depth, with its frame in screen points so a
// script can aim at it: "Button {{133, 533}, {110, 40}} title=..."
void describeTree(ui::View& view, const ui::View* screen, int depth, std::string& out)
{
    out.append(std::size_t(depth) * 2, ' ');
    out += view.className() + " " + ui::toString(view.convertRectTo(view.bounds(), screen));
    const std::string state = view.debugState();
    if (!state.empty())
        out += " " + state;
    out += '\n';
    for (auto& child : view.subviews())
        describeTree(*child, screen, depth + 1, out);
}

// Rewrites `path` (a finished file renamed over it) whenever the pages
// or the front window's tree change, checked five times a second.
// Written by the signal handler, read by the run loop: the state file's
// writer stops on SIGUSR1 and starts again on SIGUSR2, so a benchmark can
// measure an idle page without the writer's own wake-ups.
int gStateSignalPipe[2] = { -1, -1 };

extern "C" void onStateSignal(int sig)
{
    const int saved = errno;
    const char c = sig == SIGUSR1 ? 'p' : 'r';
    [[maybe_unused]] auto n = ::write(gStateSignalPipe[1], &c, 1);
    errno = saved;
}

void keepStateFile(const std::string& path)
{
    auto last = std::make_shared<std::string>();
    auto paused = std::make_shared<bool>(false);
    auto pending = std::make_shared<os::RunLoop::TaskId>(0);
    auto write = std::make_shared<std::function<void()>>();
    *write = [path, last, paused, pending, weak = std::weak_ptr<std::function<void()>>(write)] {
        *pending = 0;
        if (*paused)
            return;
        std::string state = "pages: " + AppControllers::stackPath() + "\n";
        if (auto shown = shownPage())
            state += "shown: " + shown->className() + "\n";
        // Requests in flight: a script waits for none before it judges a page.
        state += "requests: " + std::to_string(AppUtil::networkActivityCount()) + "\n";
        state += qtbackend::describeInputMethod() + "\n";
        state += "frames: " + std::to_string(qtbackend::framesPainted()) + "\n";
        if (auto front = ui::Application::shared().frontWindow()) {
            front->layoutIfNeeded();
            describeTree(*front, front.get(), 0, state);
        }
        if (state != *last && os::file::writeAtomically(path, state, 0644))
            *last = std::move(state);
        *pending = os::Environment::current().runLoop().schedule(0.2, [weak] {
            if (auto next = weak.lock())
                (*next)();
        });
    };
    auto& loop = os::Environment::current().runLoop();
    loop.post([write] { (*write)(); });
    if (::pipe2(gStateSignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        loop.watch(gStateSignalPipe[0], os::RunLoop::kReadable, [paused, pending, weak = std::weak_ptr(write)](int) {
            char signals[16];
            ssize_t n = 0;
            bool resume = false;
            bool pause = false;
            while ((n = ::read(gStateSignalPipe[0], signals, sizeof signals)) > 0) {
                for (ssize_t i = 0; i < n; ++i) {
                    pause = signals[i] == 'p';
                    resume = signals[i] == 'r';
                }
            }
            if (pause && !*paused) {
                *paused = true;
                if (*pending)
                    os::Environment::current().runLoop().cancel(*pending);
                *pending = 0;
            }
            if (resume && *paused) {
                *paused = false;
                if (auto next = weak.lock())
                    (*next)();
            }
        });
        struct sigaction action { };
        action.sa_handler = onStateSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &action, nullptr);
        sigaction(SIGUSR2, &action, nullptr);
    }
    // The loop's tasks hold only weak references; this one lives with the process.
    static std::shared_ptr<std::function<void()>> keeper;
    keeper = write;
}

} // namespace

int main(int argc, char** argv)
{
    const SteadyTime started = std::chrono::steady_clock::now();
    qtbackend::DesktopOptions options;
    options.title = AppConfig::kProductName;
    Flags flags = parse(argc, argv, options);
    if (flags.help) {
        usage();
        return 0;
    }
    if (!flags.error.empty()) {
        std::fprintf(stderr, "quillmere: %s\n", flags.error.c_str());
        usage();
        return 2;
    }

    os::Paths paths = flags.dataDir.empty() ? os::Paths::desktop(AppConfig::kProductName, QM_RESOURCES_DIR)
                                            : os::Paths::underRoot(flags.dataDir, QM_RESOURCES_DIR);
    // The user's own pictures are theirs, wherever the app keeps its data.
    paths.setUserPictures(os::Paths::desktopPicturesFolder());
    os::Environment::Options envOptions { std::move(paths), std::make_shared<os::SteadyClock>() };
    os::Environment env(std::move(envOptions));
    // The package's pictures from 128 x 128 pixels (the login page's
    // background, caption and fields, the guide's pages) are read back
    // decoded from the cache folder from the second start on.
    env.singleton<ui::NamedImages>()->keepDecodedCopies(env.paths().caches() + "/pictures");
    // The desktop install keeps its credential key in the desktop's secret
    // store where one answers; a run under a root folder keeps it there.
    AppSettings::current().useSecretService = flags.dataDir.empty();
    // The page in front, for the kit's folders below kit/app and the layers above.
    AppControllers::installAsPresenter();
    for (const auto& [name, value] : flags.settings) {
        if (!AppConfig::set(name, value)) {
            std::fprintf(stderr, "quillmere: unknown setting %s\n", name.c_str());
            return 2;
        }
    }
    qtbackend::installImageCodecs();
    qtbackend::installMediaBackends();
    if (!flags.cameraFrames.empty())
        media::Camera::setFactory([dir = flags.cameraFrames] { return media::FrameSourceCamera::fromFolder(dir); });
    services::AddressBook::setContactsFile(flags.contactsFile);
    // In-app web pages run in Qt WebEngine, started at the first web page;
    // where it cannot run they are fetched as text over the kit's transport.
    WebPageLoader::install();
    // The map's reverse lookup asks the service host.
    ServiceGeocoder::install();
    qtbackend::installWebEngine();
    // The kit's rules for every button and navigation stack of the app.
    UIButtonExclusiveTouch::install();
    UIButtonForbidMultiClick::install();
    UINavigationControllerORV::install();

    const bool driven = !flags.demoPhone.empty() || flags.exitAfterFirstFrame;
    if (driven) {
        // A web page's round runs in the app's window where there is a
        // display, so the engine starts as it does for a user.
        // So does a stay on the home page (--demo-stay), for scripts to drive it.
        options.offscreen = flags.demoWebPage.empty() && flags.demoStay < 0;
        options.appDrivesExit = true;
        if (options.screenshotPath.empty())
            options.screenshotPath = env.paths().temporary() + "/quillmere-login.png";
    }

    std::shared_ptr<AppDelegate> delegate;
    // The window's activation after launch is not a return to the foreground:
    // only a return after leaving counts.
    bool left = false;
    options.onActiveChanged = [&delegate, &left](bool active) {
        if (!delegate || active != left)
            return;
        left = !active;
        if (active) {
            ui::Application::shared().willEnterForeground();
            delegate->applicationWillEnterForeground();
            delegate->applicationDidBecomeActive();
        } else {
            delegate->applicationWillResignActive();
            ui::Application::shared().didEnterBackground();
            delegate->applicationDidEnterBackground();
        }
    };
    // Nothing the first page does not need delays its frame: transfers asked
    // for before it (the push registration, a stored login's home page)
    // wait for it, and libcurl loads with the first of them; so do the push
    // service's replies, whose token and status writes would wait for the
    // disk; the app becomes active, and sends its app-open report, once the
    // page is on screen. (Both live with the environment; only weak holds here.)
    auto transport = env.singleton<HttpEngine>();
    transport->hold();
    auto pushReplies = env.singleton<services::PushServiceReplies>();
    pushReplies->hold();
    options.afterFirstFrame
        = [&delegate, weakTransport = std::weak_ptr(transport), weakReplies = std::weak_ptr(pushReplies)] {
              if (auto engine = weakTransport.lock())
                  engine->letGo();
              if (auto replies = weakReplies.lock())
                  replies->letGo();
              if (delegate)
                  delegate->applicationDidBecomeActive();
          };
    auto start = [&] {
        delegate = AppBaseDelegate::create<AppDelegate>();
        delegate->didFinishLaunchingWithOptions(nullptr);
        if (!flags.stateFile.empty())
            keepStateFile(flags.stateFile);
        if (flags.exitAfterFirstFrame)
            runUntilFirstFrame(options, started);
        else if (!flags.demoPhone.empty())
            runDemoLogin(options, flags);
    };
    int code = qtbackend::runDesktop(argc, argv, env, options, start);
    if (delegate)
        delegate->applicationWillTerminate();
    return code;
}
