/*
 * Asks the platform for the screen's bounds or the status bar's frame on every call, so a caller
 * gets current sizes and nothing is cached.
 */
#include "UIScreen+ScreenSize.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace UIScreenScreenSize {

double screenWidth()
{
    return ui::Screen::bounds().width();
}

double screenHeight()
{
    return ui::Screen::bounds().height();
}

double statusBarHeight()
{
    return ui::Application::shared().statusBarFrame().height();
}

} // namespace UIScreenScreenSize
