#pragma once

#include <functional>

namespace ui {
class Button;
}

// Every button is exclusive-touch: while one is touched no other view of its
// window receives touches, so two buttons cannot be pressed at once.
namespace UIButtonExclusiveTouch {

// Makes every button made from now on exclusive-touch.
void install();
// Attaches `action` to touch-up-inside.
void addTarget(ui::Button& button, std::function<void()> action);

} // namespace UIButtonExclusiveTouch
