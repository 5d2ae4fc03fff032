#include "PageLinks.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

PageLinks::PageLinks(std::string setName)
    : setName_(std::move(setName))
{
}

std::vector<std::string> PageLinks::unfilled() const
{
    std::vector<std::string> names;
    for (const auto* link : links_)
        if (!link->filled())
            names.push_back(link->name());
    return names;
}

PageLinkBase::PageLinkBase(PageLinks& owner, std::string name)
    : owner_(owner)
    , name_(std::move(name))
{
    owner.links_.push_back(this);
}

void PageLinkBase::reportUnfilled() const
{
    os::Environment::current().log().error(owner_.setName_ + ": no page fills \"" + name_ + "\"");
}
