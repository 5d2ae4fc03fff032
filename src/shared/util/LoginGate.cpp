#include "LoginGate.h"

#include "UserInfo.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

namespace {

struct InstalledGate {
    LoginGate::Check check;
};

} // namespace

bool LoginGate::checkLogin(const std::shared_ptr<ui::ViewController>& from)
{
    auto gate = os::Environment::current().singleton<InstalledGate>();
    if (gate->check)
        return gate->check(from);
    if (UserInfo::hasLogined())
        return true;
    os::Environment::current().log().info("login gate: nobody is signed in and no login page is installed");
    return false;
}

void LoginGate::install(Check check)
{
    os::Environment::current().singleton<InstalledGate>()->check = std::move(check);
}
