#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
class ViewController;
class Window;
} // namespace ui

// Where the page to present on and the window overlays are shown in are
// found, for the kit's folders below kit/app (tips, category, ...) and for the
// layers above: kit/app fills it in at start-up (AppControllers::installAsPresenter),
// so nothing below kit/app reaches up for its registry. One per environment;
// until it is filled in, both answers are nullptr.
class ControllerPresenter {
public:
    struct Source {
        std::function<std::shared_ptr<ui::ViewController>()> topController;
        std::function<std::shared_ptr<ui::Window>()> window;
        // The path of the open pages ("/Page/Page"), for request debug headers.
        std::function<std::string()> pagePath;
    };

    // Replaces the environment's source.
    static void install(Source source);
    // Whether the environment's source answers the page in front.
    static bool isInstalled();

    // The page a view stands in, the one a tap in the view presents on: the
    // nearest controller up the view's responder chain; nullptr for a view on no page.
    static std::shared_ptr<ui::ViewController> presenterFor(const ui::View& view);
    // The page the user looks at now: the one to present on; nullptr when there is none.
    static std::shared_ptr<ui::ViewController> topController();
    // The window overlays are shown in; nullptr when there is none.
    static std::shared_ptr<ui::Window> window();
    // The path of the open pages; "" when there is none.
    static std::string pagePath();
};
