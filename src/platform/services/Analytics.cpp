/*
 * Appends each start, page begin and page end to one list in call order. Nothing pairs a begin
 * with its end or drops repeats: two begins of one page stay two entries, and `pages` copies out
 * the names of one kind.
 */
#include "Analytics.h"

#include "platform/os/Environment.h"

namespace services {

Analytics& Analytics::shared()
{
    return *os::Environment::current().singleton<Analytics>();
}

void Analytics::startWithAppkey(const std::string& appKey, int reportPolicy)
{
    started_ = true;
    reportPolicy_ = reportPolicy;
    events_.push_back({ Kind::Start, appKey });
}

void Analytics::beginLogPageView(const std::string& pageName)
{
    events_.push_back({ Kind::PageBegin, pageName });
}

void Analytics::endLogPageView(const std::string& pageName)
{
    events_.push_back({ Kind::PageEnd, pageName });
}

std::vector<std::string> Analytics::pages(Kind kind) const
{
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == kind)
            out.push_back(e.text);
    return out;
}

} // namespace services
