#include "EditionPages.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

namespace {

struct InstalledEditionPages {
    EditionPages::Opener feedback;
    EditionPages::RecordOpener taskForm;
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

bool EditionPages::openTaskForm(const DataItemPtr& record)
{
    auto pages = os::Environment::current().singleton<InstalledEditionPages>();
    if (!pages->taskForm)
        return false;
    pages->taskForm(record);
    return true;
}

void EditionPages::installTaskForm(RecordOpener opener)
{
    os::Environment::current().singleton<InstalledEditionPages>()->taskForm = std::move(opener);
}
