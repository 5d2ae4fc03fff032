#pragma once

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

// The gate in front of actions that need a signed-in user. The edition's
// login pages install their check (an alert whose OK opens the login page);
// until then the gate only asks the session. Callers go on with their
// action only when it answers true; `from` is the page asking, the one the
// login page opens from. One per environment.
class LoginGate {
public:
    using Check = std::function<bool(const std::shared_ptr<ui::ViewController>& from)>;

    LoginGate() = delete;

    static bool checkLogin(const std::shared_ptr<ui::ViewController>& from);
    static void install(Check check);
};
