/*
 * Keeps the installed session in the current environment and answers the static questions from it.
 * Each call fetches the session anew, so a newly installed one answers from the next call on.
 */
#include "ApiSession.h"

#include "platform/os/Environment.h"

namespace {

// ApiSession is abstract, so the environment holds this wrapper, whose pointer is null until
// install sets it.
struct InstalledSession {
    std::shared_ptr<const ApiSession> session;
};

// Returning a shared pointer keeps the session alive through the call even if another is installed
// meanwhile.
std::shared_ptr<const ApiSession> installed()
{
    return os::Environment::current().singleton<InstalledSession>()->session;
}

} // namespace

const char* sessionKeyName(SessionKey key)
{
    switch (key) {
    case SessionKey::userId:
        return "userId";
    case SessionKey::userToken:
        return "userToken";
    case SessionKey::schoolId:
        return "schoolId";
    case SessionKey::classId:
        return "classId";
    case SessionKey::studentId:
        return "studentId";
    case SessionKey::relativeFlag:
        return "relativeFlag";
    }
    return "";
}

void ApiSession::install(std::shared_ptr<const ApiSession> session)
{
    os::Environment::current().singleton<InstalledSession>()->session = std::move(session);
}

bool ApiSession::loggedIn()
{
    auto session = installed();
    return session && session->hasLogined();
}

std::string ApiSession::read(SessionKey key)
{
    // hasLogined is not consulted: an installed session answers for itself even when nobody is
    // signed in.
    auto session = installed();
    return session ? session->value(key) : std::string();
}

ApiPlace ApiSession::place()
{
    auto session = installed();
    return session ? session->lastPlace() : ApiPlace {};
}
