#pragma once

#include "OperationTable.h"

#include <string>

// The accident insurance an institution gifts parents: a gift is recorded
// when the institution's invitation of type 3 goes out (the demo parent
// claims it at once), and the institution lists the claims newest first.
namespace InsuranceRecords {

inline constexpr const char* kPolicies = "insurancePolicies";

// Records the claim of the gift invited to that phone; nothing for an
// account that is not an institution's.
void recordGift(ApiCall& call, const std::string& phone, const std::string& nickName);

} // namespace InsuranceRecords
