#pragma once

namespace testing_support::demo {

// The demo accounts of the stand-in's school (tools/standin/data/users.json).
inline constexpr const char* kHeadmasterPhone = "13800000001";
inline constexpr const char* kTeacherWangPhone = "13800000002";
inline constexpr const char* kTeacherChenPhone = "13800000003";
inline constexpr const char* kNursePhone = "13800000004";
// The course provider 童画美术工作室 (no school: the provider's tab bar).
inline constexpr const char* kProviderPhone = "13800000005";
inline constexpr const char* kDemoPassword = "qm123456";

} // namespace testing_support::demo
