// The desktop build of the teacher and institution edition.
#include "kit/category/UIButton+ExclusiveTouch.h"
#include "kit/category/UIButton+ForbidMultiClick.h"
#include "kit/category/UINavigationController+ORV.h"
#include "kit/constant/AppSettings.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/qt/DesktopApp.h"
#include "platform/qt/QtImageCodecs.h"
#include "platform/qt/QtMediaBackends.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::printf("usage: quillmere [--data-dir DIR] [--api-base URL] [--offscreen] [--screenshot FILE]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::string dataDir;
    std::string apiBase;
    qtbackend::DesktopOptions options;
    options.title = "quillmere";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--data-dir")
            dataDir = value();
        else if (arg == "--api-base")
            apiBase = value();
        else if (arg == "--offscreen")
            options.offscreen = true;
        else if (arg == "--screenshot")
            options.screenshotPath = value();
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
    }
    os::Environment::Options envOptions { dataDir.empty() ? os::Paths::desktop("quillmere", QM_RESOURCES_DIR)
                                                          : os::Paths::underRoot(dataDir, QM_RESOURCES_DIR),
        std::make_shared<os::SteadyClock>() };
    os::Environment env(std::move(envOptions));
    qtbackend::installImageCodecs();
    if (!apiBase.empty())
        AppSettings::current().set("api-base", apiBase);
    qtbackend::installMediaBackends();
    // The kit's rules for every button and navigation stack of the app.
    UIButtonExclusiveTouch::install();
    UIButtonForbidMultiClick::install();
    UINavigationControllerORV::install();
    // An empty first page under the green navigation bar; the start-up of the
    // app replaces it with the root page.
    std::shared_ptr<ui::Window> window;
    auto start = [&window] {
        auto page = std::make_shared<ui::ViewController>();
        page->setTitle("青禾");
        auto nav = ui::NavigationController::create(page);
        nav->navigationBar().setBarTintColor(ui::Color::hex(0x00d186));
        nav->navigationBar().setTitleTextAttributes({ std::nullopt, ui::Color::white() });
        window = ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    };
    return qtbackend::runDesktop(argc, argv, env, options, start);
}
