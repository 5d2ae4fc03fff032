#pragma once

#include <memory>
#include <string>

namespace ui {

// Where copied text goes beyond the app: the desktop's clipboard.
class PasteboardBackend {
public:
    virtual ~PasteboardBackend() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

// The general pasteboard: the text last copied. One per environment; it keeps
// the text itself until the desktop window hands it the system clipboard, and
// from then on reads and writes that, so copy and paste cross to other programs.
class Pasteboard {
public:
    static std::shared_ptr<Pasteboard> generalPasteboard();

    std::string string() const;
    void setString(std::string text);

    void setBackend(std::shared_ptr<PasteboardBackend> backend) { backend_ = std::move(backend); }
    const std::shared_ptr<PasteboardBackend>& backend() const { return backend_; }

private:
    std::string string_;
    std::shared_ptr<PasteboardBackend> backend_;
};

} // namespace ui
