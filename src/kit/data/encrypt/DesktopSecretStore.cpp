#include "DesktopSecretStore.h"

#include "SecretCalls.h"

#include "platform/media/MediaModule.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <cstdlib>
#include <sys/stat.h>

const SecretCalls* SecretCalls::load(std::string* error)
{
    return static_cast<const SecretCalls*>(media::MediaModule::calls("secret", sizeof(SecretCalls), error));
}

namespace {

// libsecret's table, loaded at the first look into the store; a module that
// cannot load leaves the store unavailable, and says why.
const SecretCalls* secretCalls()
{
    std::string error;
    const SecretCalls* calls = SecretCalls::load(&error);
    if (!calls)
        os::Environment::current().log().warning("secret store: " + error);
    return calls;
}

} // namespace

namespace DesktopSecretStore {

bool sessionBusAvailable()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    // Without an address the bus is looked for at its usual socket; nothing
    // is started to provide one.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st { };
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

Answer lookup(const std::string& folder, std::string& secret, int timeoutMs)
{
    if (!sessionBusAvailable())
        return Answer::Unavailable;
    const SecretCalls* calls = secretCalls();
    if (!calls)
        return Answer::Unavailable;
    switch (calls->lookup(folder, secret, timeoutMs)) {
    case 0:
        return Answer::Found;
    case 1:
        return Answer::Missing;
    default:
        return Answer::Unavailable;
    }
}

bool store(const std::string& folder, const std::string& secret, int timeoutMs)
{
    if (!sessionBusAvailable())
        return false;
    const SecretCalls* calls = secretCalls();
    return calls && calls->store(folder, secret, timeoutMs);
}

} // namespace DesktopSecretStore
