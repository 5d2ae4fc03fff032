#pragma once

#include "OperationTable.h"

#include <string>
#include <vector>

// Which records of a collection a caller sees, and what a new record is
// stamped with:
// - user: the caller's own records ("userId");
// - school: the school's records; a "schoolId" sent must be the caller's school;
// - klass: the records of the class sent as "classId", which must be a class
//   of the caller's school (a class teacher's own class).
// In every scope a class teacher sees and changes only the records of their
// own class (a record's "classId", or its child's class).
enum class Scope { user, school, klass };

// Handlers for the shapes that recur among the service's operations, each
// working on a named collection of the demo school. Every handler reads only
// the keys its registration names, and answers the service's error envelope
// when one of them is missing or malformed; the session pair is checked by
// the table before a session operation runs. A key written "name?" may be
// left out.
namespace Serve {

using Handler = OperationTable::Handler;

// A page of the records in scope ("pageno" from 1, "pagesize"; "totalcount"
// is the number of all of them), newest first. Each filter key sent with a
// value keeps only the records holding that value; sent empty, it keeps all.
Handler pagedList(std::string collection, Scope scope, std::vector<std::string> filters = {});
// One record by its id (sent under `idKey`) as the reply's detailinfo.
Handler byId(std::string collection, Scope scope, std::string idKey = "id");
// Inserts a record with the keys (a fresh id, the caller, the scope's id and
// the time), or updates the keys of the caller's record when an existing
// "id" is sent; answers {"id": ...}.
Handler save(std::string collection, Scope scope, std::vector<std::string> keys);
// Deletes the record sent as "id" when the caller wrote it (a headmaster may
// delete any); the filter keys must match the record as well.
Handler remove(std::string collection, Scope scope, std::vector<std::string> filters = {});
// Sets (on) or clears a record's flag, keeping its count in step, and
// answers the count; the record is the one sent as "relatedId".
Handler toggle(
    std::string collection, bool on, std::string countKey = "praiseCount", std::string flagKey = "praiseStatus");
// The number of records in scope matching the filters, answered as {countKey: n}.
Handler count(std::string collection, Scope scope, std::string countKey, std::vector<std::string> filters = {});

} // namespace Serve
