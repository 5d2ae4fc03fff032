#pragma once

#include "kit/data/model/DataValue.h"

struct ApiCall;

// A class's own news (type 1) and activities (type 2), kept in the
// collection "classNews": praise (related type 3) and enrolment of those
// records are answered here; the school's news and activities stay with the
// activity module.
namespace ClassNews {

// Whether "relatedId" (praise) or "id" (enrolment) names a class news record.
bool ownsPraise(const ApiCall& call);
bool ownsEnrolment(const ApiCall& call);
DataResultPtr addPraise(ApiCall& call);
DataResultPtr joinActivity(ApiCall& call);
// A new notice is unread by every family of its class: sets its counts.
DataResultPtr noticeSent(ApiCall& call, DataResultPtr reply);

} // namespace ClassNews
