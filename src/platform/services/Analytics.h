#pragma once

#include <string>
#include <vector>

namespace services {

// The usage-analytics client. The desktop has no analytics service: this
// stand-in keeps what it is told (the start and every page begin and end)
// so it can be inspected; it never contacts the network. One per environment.
class Analytics {
public:
    enum class Kind { Start, PageBegin, PageEnd };
    struct Event {
        Kind kind;
        // The app key for a start, the page name otherwise.
        std::string text;
    };

    static Analytics& shared();

    void startWithAppkey(const std::string& appKey, int reportPolicy);
    void setAppVersion(const std::string& version) { appVersion_ = version; }
    void beginLogPageView(const std::string& pageName);
    void endLogPageView(const std::string& pageName);

    bool isStarted() const { return started_; }
    const std::string& appVersion() const { return appVersion_; }
    int reportPolicy() const { return reportPolicy_; }
    const std::vector<Event>& events() const { return events_; }
    // The page names of the events of one kind, in order.
    std::vector<std::string> pages(Kind kind) const;
    void clear() { events_.clear(); }

private:
    bool started_ = false;
    int reportPolicy_ = 0;
    std::string appVersion_;
    std::vector<Event> events_;
};

} // namespace services
