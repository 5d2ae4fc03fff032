#pragma once

#include <string>

class DemoSchool;

// The home–school and ordinary tasks of each class ("tasks"), with the
// parents who completed a home–school task and the posts by which they did.
namespace Tasks {

// The range that sends a task to every parent of the class.
inline constexpr const char* kWholeClass = "0";

// Records that the parent completed the task with a post of that text:
// what a parent's completion does on the service. False when the task is
// not a home–school task, or the parent is not a parent of its class;
// a parent who already completed it keeps the first post.
bool markDone(
    DemoSchool& school, const std::string& taskId, const std::string& parentUserId, const std::string& content);

} // namespace Tasks
