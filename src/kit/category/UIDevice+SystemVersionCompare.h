#pragma once

#include <string>

// Comparisons of the running system version with a version text, comparing
// runs of digits as numbers ("10.0" is greater than "9.3").
namespace SystemVersionCompare {

// <0, 0, >0 as `a` is less than, equal to or greater than `b`.
int compareVersions(const std::string& a, const std::string& b);
bool systemVersionEquals(const std::string& version);
bool systemVersionGreaterThan(const std::string& version);
bool systemVersionNotLessThan(const std::string& version);
bool systemVersionLessThan(const std::string& version);
bool systemVersionNotGreaterThan(const std::string& version);
bool isIOS6Plus();
bool isIOS7Plus();
bool isIOS8Plus();

} // namespace SystemVersionCompare
