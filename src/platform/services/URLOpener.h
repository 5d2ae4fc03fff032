#pragma once

#include <functional>
#include <string>
#include <vector>

namespace services {

// Hands an address to the system (the browser, the package store), leaving
// the application. The desktop keeps what it was given and passes it to a
// handler when one is installed; with none, nothing leaves the process.
// One per environment.
class URLOpener {
public:
    static URLOpener& shared();

    // YES when the address was handed on (or kept, without a handler).
    bool openURL(const std::string& url);
    void setHandler(std::function<bool(const std::string&)> handler) { handler_ = std::move(handler); }
    const std::vector<std::string>& openedURLs() const { return opened_; }

private:
    std::function<bool(const std::string&)> handler_;
    std::vector<std::string> opened_;
};

} // namespace services
