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
        std::function<std::shared_ptr<ui::ViewController>()> frontmostPage;
        std::function<std::shared_ptr<ui::Window>()> window;
        // The path of the open pages ("/Page/Page"), for request debug headers.
        std::function<std::string()> pagePath;
    };

    // Replaces the environment's source.
    static void install(Source source);
    // Whether the environment's source answers the frontmost page.
    static bool isInstalled();

    // The page a view stands in, the one a tap in the view presents on: the
    // nearest controller up the view's responder chain; nullptr for a view on no page.
    static std::shared_ptr<ui::ViewController> presenterFor(const ui::View& view);
    // The page the user looks at now, the most recent one to appear in the key
    // window; nullptr when there is none. Only for what arrives with no view to
    // start from (a push, a process-level event, a start-up step): a tap, a
    // cell or a page presents from its own page (`presenterFor`), so what it
    // opens lands on its stack even when another page is in front.
    static std::shared_ptr<ui::ViewController> frontmostPage();
    // The window overlays are shown in; nullptr when there is none.
    static std::shared_ptr<ui::Window> window();
    // The path of the open pages; "" when there is none.
    static std::string pagePath();
};
