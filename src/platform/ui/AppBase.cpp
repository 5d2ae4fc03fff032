#include "AppBase.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Few pages are marked in a run (one per login change); those gone are dropped.
std::vector<std::weak_ptr<ViewController>>& marked()
{
    static std::vector<std::weak_ptr<ViewController>> pages;
    return pages;
}

} // namespace

void markAppBase(const std::shared_ptr<ViewController>& page)
{
    auto& pages = marked();
    std::erase_if(pages, [](const auto& p) { return p.expired(); });
    if (page && !isAppBase(*page))
        pages.push_back(page);
}

bool isAppBase(const ViewController& page)
{
    const auto& pages = marked();
    return std::any_of(pages.begin(), pages.end(), [&](const auto& p) { return p.lock().get() == &page; });
}

} // namespace ui
