#pragma once

namespace testing_support::demo {

// The demo accounts of the stand-in's school (tools/standin/data/users.json).
inline constexpr const char* kHeadmasterPhone = "13800000001";
inline constexpr const char* kTeacherWangPhone = "13800000002";
inline constexpr const char* kTeacherChenPhone = "13800000003";
inline constexpr const char* kNursePhone = "13800000004";
inline constexpr const char* kDemoPassword = "qm123456";

} // namespace testing_support::demo
