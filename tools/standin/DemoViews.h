#pragma once

#include <string>

class DemoSchool;

// The records of the demo school that repeat what other records say, made
// from those records when the data is read, so the school agrees with
// itself whatever the files hold:
// - a parent's nickname and class come from the child they keep ("childId"
//   and "relation": "李小雨" and "妈妈" make "李小雨妈妈");
// - the name and picture a message, comment or post shows beside its
//   writer's id ("userId", "sendUserId") are the writer's; a chat's system
//   line names nobody;
// - the comment count of a news item or activity, a meal plan and a
//   courseware is the number of its comments, and a courseware's author and
//   school are those of the staff member who uploaded it;
// - a live broadcast's state follows its times: ready before the start,
//   live until the end, ended after it (a paused one stays paused).
namespace DemoViews {

// `now` is "yyyy-MM-dd HH:mm"; empty means the time now.
void derive(DemoSchool& school, const std::string& now);

} // namespace DemoViews
