/*
 * Sends reads and writes of the copied text to the backend when one is set, and to the
 * pasteboard's own string otherwise.
 */
#include "Pasteboard.h"

#include "platform/os/Environment.h"

namespace ui {

std::shared_ptr<Pasteboard> Pasteboard::generalPasteboard()
{
    return os::Environment::current().singleton<Pasteboard>();
}

std::string Pasteboard::string() const
{
    return backend_ ? backend_->text() : string_;
}

void Pasteboard::setString(std::string text)
{
    if (backend_)
        backend_->setText(text);
    else
        string_ = std::move(text);
}

} // namespace ui
