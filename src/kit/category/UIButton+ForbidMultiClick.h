#pragma once

namespace ui {
class Button;
}

// Every button of the main window ignores a new touch on itself for 0.2 s
// after a touch began on it; buttons of other windows (alerts, pop-ups) are
// not limited.
namespace UIButtonForbidMultiClick {

constexpr double kClickInterval = 0.2;

// The lock: true lets the touch through (and locks the button for 0.2 s), false drops it.
bool beginTrackingWithTouch(ui::Button& button);
bool isClicking(const ui::Button& button);
void setIsClicking(const ui::Button& button, bool clicking);
// Unlocks the button.
void activeButton(const ui::Button& button);
// Makes the lock the rule of every button of the environment.
void install();

} // namespace UIButtonForbidMultiClick
