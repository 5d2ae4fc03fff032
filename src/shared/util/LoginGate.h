#pragma once

#include <functional>

// The gate in front of actions that need a signed-in user. The edition's
// login pages install their check (an alert whose OK opens the login page);
// until then the gate only asks the session. Callers go on with their
// action only when it answers true. One per environment.
class LoginGate {
public:
    using Check = std::function<bool()>;

    LoginGate() = delete;

    static bool checkLogin();
    static void install(Check check);
};
