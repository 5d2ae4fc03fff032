#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Per host, the flag the server sends in the reply header "jobs-api-name".
// One instance per process (environment); nothing reads the flags yet, the
// map only accumulates one entry per host.
class ThirdApiFlagManager {
public:
    // Called with the host, the old flag and the new flag when a flag changes.
    using ChangeCallback
        = std::function<void(const std::string& host, const std::string& oldFlag, const std::string& newFlag)>;

    static std::shared_ptr<ThirdApiFlagManager> sharedThirdApiFlagManager();
    // Does nothing: the instance lives as long as the environment.
    static void destroyThirdApiFlagManager() { }

    // Records `flag` for `domain` on the shared instance.
    static void setThirdApiFlag(const std::string& flag, const std::string& domain);
    // An empty flag counts as "none"; an empty host is ignored; a flag equal
    // to the stored one without regard to case changes nothing.
    void setThirdApiFlagForDomain(const std::string& flag, const std::string& domain);

    const ChangeCallback& cb() const { return cb_; }
    void setCb(ChangeCallback cb) { cb_ = std::move(cb); }
    std::map<std::string, std::string> thirdApiFlags() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> thirdApiFlags_;
    ChangeCallback cb_;
};
