#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace os {

// Generic password items by service and account, kept in a file only the
// user can read (0600). Values are opaque bytes.
class Keychain {
public:
    explicit Keychain(std::string path);

    bool setItem(const std::string& service, const std::string& account, const std::string& data);
    std::optional<std::string> item(const std::string& service, const std::string& account) const;
    bool removeItem(const std::string& service, const std::string& account);

private:
    void load();
    bool save() const;

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

} // namespace os
