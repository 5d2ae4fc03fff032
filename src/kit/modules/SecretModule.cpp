// The module that holds libsecret (with GIO and libgcrypt): the app asks the
// desktop's secret store only through this table, so none of them loads at
// start.
#include "kit/data/encrypt/SecretCalls.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const SecretSchema* schema()
{
    static const SecretSchema made = [] {
        SecretSchema s {};
        s.name = "org.quillmere.Teacher.InstallKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "folder";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = nullptr;
        return s;
    }();
    return &made;
}

// Cancels the call in flight once `timeoutMs` pass, unless it ended first.
class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : cancellable_(g_cancellable_new())
        , watch_([this, timeoutMs] {
            std::unique_lock lock(mutex_);
            if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; }))
                g_cancellable_cancel(cancellable_);
        })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        watch_.join();
        g_object_unref(cancellable_);
    }
    GCancellable* cancellable() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread watch_;
};

int lookup(const std::string& folder, std::string& secret, int timeoutMs)
{
    Deadline deadline(timeoutMs);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(
        schema(), deadline.cancellable(), &error, "folder", folder.c_str(), static_cast<const char*>(nullptr));
    if (error) {
        g_error_free(error);
        if (found)
            secret_password_free(found);
        return 2;
    }
    if (!found)
        return 1;
    secret = found;
    secret_password_free(found);
    return 0;
}

bool store(const std::string& folder, const std::string& secret, int timeoutMs)
{
    Deadline deadline(timeoutMs);
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Quillmere Teacher install key",
        secret.c_str(), deadline.cancellable(), &error, "folder", folder.c_str(), static_cast<const char*>(nullptr));
    if (error) {
        g_error_free(error);
        return false;
    }
    return stored;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void* quillmere_secret_calls()
{
    static const SecretCalls calls = [] {
        SecretCalls c;
        c.lookup = &lookup;
        c.store = &store;
        return c;
    }();
    return &calls;
}
