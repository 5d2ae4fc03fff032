#pragma once

#include <memory>

// Extra references by which requests and loaders keep themselves alive while
// nobody else holds them:
//     NSObjectORV::objRetain(shared_from_this());   // when starting
//     NSObjectORV::objAutoRelease(this);            // once delivered or stopped
// The references are kept by the current environment, so a test's world
// releases whatever is still held when it ends.
namespace NSObjectORV {

// Takes one extra reference to the object; returns it.
std::shared_ptr<void> objRetain(std::shared_ptr<void> object);
// Gives up one extra reference to the object at the end of the current
// run-loop turn. Nothing happens when it holds none.
void objAutoRelease(const void* object);
// Gives it up at once.
void objRelease(const void* object);
// The number of extra references held for the object.
long objRetainCount(const void* object);

} // namespace NSObjectORV
