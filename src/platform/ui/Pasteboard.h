#pragma once

#include <memory>
#include <string>

namespace ui {

// The general pasteboard: the text last copied in the app. One per
// environment; the desktop window may mirror it to the system clipboard.
class Pasteboard {
public:
    static std::shared_ptr<Pasteboard> generalPasteboard();

    const std::string& string() const { return string_; }
    void setString(std::string text) { string_ = std::move(text); }

private:
    std::string string_;
};

} // namespace ui
