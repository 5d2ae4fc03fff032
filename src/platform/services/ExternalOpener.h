#pragma once

#include <string>
#include <vector>

namespace services {

// Hands an address to the system to open outside the application (a browser,
// the dialler, the store). The desktop stand-in opens nothing: it keeps the
// addresses it was given so they can be shown and checked. One per environment.
class ExternalOpener {
public:
    static ExternalOpener& shared();

    // Whether the system has something that opens the address; an empty text never opens.
    bool canOpenURL(const std::string& url) const;
    // False, keeping nothing, for an address that cannot be opened.
    bool openURL(const std::string& url);

    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

} // namespace services
