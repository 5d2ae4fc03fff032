#pragma once

#include <memory>

namespace ui {

class ViewController;

// The pages the app stands on (its tabs, its login page, its launch page):
// closing one would leave no page to use, so the desktop's Escape, which
// closes a page presented over another, leaves them.
void markAppBase(const std::shared_ptr<ViewController>& page);
bool isAppBase(const ViewController& page);

} // namespace ui
