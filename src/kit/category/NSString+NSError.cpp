/*
 * Chooses the text to show for an error or exception, taking the first non-empty candidate and
 * ending at a configurable fallback. That fallback is held per environment and guarded by a mutex,
 * so setting it affects later calls in the same environment only.
 */
#include "NSString+NSError.h"

#include "platform/os/Environment.h"

#include <mutex>

namespace {

struct FallbackErrorText {
    std::mutex mutex;
    std::string text = "Unkown error!";
};

FallbackErrorText& fallback()
{
    return *os::Environment::current().singleton<FallbackErrorText>();
}

} // namespace

namespace NSStringNSError {

void setUnkownErrorDescription(const std::string& text)
{
    auto& f = fallback();
    std::lock_guard lock(f.mutex);
    f.text = text;
}

std::string getUnkownErrorDescription()
{
    auto& f = fallback();
    std::lock_guard lock(f.mutex);
    // The return value is copied while the lock is still held, so a concurrent setter cannot
    // change the text halfway through.
    return f.text;
}

std::string fromError(const std::string& localizedDescription, const std::string& description)
{
    if (!localizedDescription.empty())
        return localizedDescription;
    if (!description.empty())
        return description;
    // The getter takes the mutex itself, so it must be called without holding it; std::mutex
    // cannot be locked twice by one thread.
    return getUnkownErrorDescription();
}

std::string fromException(const std::exception* exception, const std::string& name)
{
    if (!exception)
        return getUnkownErrorDescription();
    // Building a std::string from a null pointer is undefined, so a null what() is turned into an
    // empty reason and falls through to the name.
    std::string reason = exception->what() ? exception->what() : "";
    if (!reason.empty())
        return reason;
    if (!name.empty())
        return "iOS system exception: " + name;
    return getUnkownErrorDescription();
}

} // namespace NSStringNSError
