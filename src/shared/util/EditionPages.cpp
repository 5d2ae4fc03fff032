#include "EditionPages.h"

#include "platform/os/Environment.h"

EditionPages::EditionPages()
    : PageLinks("edition pages")
{
}

EditionPages& EditionPages::links()
{
    return *os::Environment::current().singleton<EditionPages>();
}
