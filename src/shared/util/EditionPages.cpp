#include "EditionPages.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

namespace {

struct InstalledEditionPages {
    EditionPages::Opener feedback;
};

} // namespace

void EditionPages::openFeedback()
{
    auto pages = os::Environment::current().singleton<InstalledEditionPages>();
    if (pages->feedback) {
        pages->feedback();
        return;
    }
    os::Environment::current().log().info("edition pages: no feedback page is installed");
}

void EditionPages::installFeedback(Opener opener)
{
    os::Environment::current().singleton<InstalledEditionPages>()->feedback = std::move(opener);
}
