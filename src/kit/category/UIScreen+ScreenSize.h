#pragma once

// The main screen's size and the status bar's height, in points.
namespace UIScreenScreenSize {

double screenWidth();
double screenHeight();
// The height of the status bar's frame (0 while it is hidden).
double statusBarHeight();

} // namespace UIScreenScreenSize
