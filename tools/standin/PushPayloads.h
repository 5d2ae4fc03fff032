#pragma once

#include "kit/data/model/DataValue.h"

#include <string>
#include <vector>

class DemoSchool;
class PushHub;

// What the service pushes when it keeps something another user must hear
// of, and to whom. Each payload is the record the app reads under "msg":
// "msgHomePage" (inside "message" for a chat message) tells it to fetch its
// message lists again; the record beside it says what came. A payload goes
// only to the accounts the access table lets open what it names.
namespace PushPayloads {

// The school's staff who see a class: everyone on the staff but the class
// teachers of other classes.
std::vector<std::string> staffSeeingClass(DemoSchool& school, const std::string& classId);

// A message kept in a conversation: every member but its sender.
void chatMessage(
    PushHub* hub, DemoSchool& school, const DataItem& chat, const DataItem& message, const std::string& preview);
// A class notice published by `senderId`: the class's staff but the sender.
void notice(PushHub* hub, DemoSchool& school, const DataItem& notice, const std::string& senderId);
// A leave request a parent wrote: the staff who see the child's class.
void leaveRequest(PushHub* hub, DemoSchool& school, const DataItem& leave);
// A family's order of a course: the accounts of the course's institution.
void order(PushHub* hub, DemoSchool& school, const DataItem& order, const DataItem& course);

// Someone praised or commented on a class circle post: its author, unless
// that is who did it, with the circle's new-interaction record (type 8: who
// did it last and how many interactions the author has not seen).
void circleInteraction(PushHub* hub, DemoSchool& school, const DataItem& post, const DataItem& actor);

} // namespace PushPayloads
