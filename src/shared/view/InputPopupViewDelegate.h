#pragma once

#include <optional>

class InputPopupView;

// Decides per button whether the input dialog stays open.
class InputPopupViewDelegate {
public:
    virtual ~InputPopupViewDelegate() = default;
    // Yes keeps the dialog open; nullopt when the delegate does not answer.
    virtual std::optional<bool> inputPopupViewOnOK(InputPopupView&) { return std::nullopt; }
    virtual std::optional<bool> inputPopupViewOnCancel(InputPopupView&) { return std::nullopt; }
};
