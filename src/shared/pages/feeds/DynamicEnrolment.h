#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Image.h"

#include <cstdint>

// The enrolment state of a school activity as its row and its detail show
// it: the record's "status" is "0" none, "1" may enrol, "2" enrolled (its
// chat group exists), "3" full, anything else closed.
namespace DynamicEnrolment {

inline constexpr std::int32_t kStatusFull = -268;

// The enrolment button's picture for the record's state; none for "0".
ui::ImagePtr pictureForStatus(const DataItem& record);
// Whether the button shows: an activity (type 2) whose state is not "0".
bool showsButton(const DataItem& record);
// Writes an enrolment reply into the record: success keeps the chat group
// and marks it enrolled; the server's "full" marks it full, any other
// answer of the server closed. A reply that never came from the server (no
// network) leaves the record as it was, so the user may try again.
void applyJoinReply(DataItem& record, const DataResult& reply);

} // namespace DynamicEnrolment
