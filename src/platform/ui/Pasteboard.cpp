#include "Pasteboard.h"

#include "platform/os/Environment.h"

namespace ui {

std::shared_ptr<Pasteboard> Pasteboard::generalPasteboard()
{
    return os::Environment::current().singleton<Pasteboard>();
}

} // namespace ui
