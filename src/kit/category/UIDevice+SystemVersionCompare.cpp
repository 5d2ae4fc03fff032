/*
 * Orders version texts by walking both at once, taking digit runs as numbers and other characters
 * by byte value. The named checks all reduce to the sign of one comparison, with the running
 * system's version on the left.
 */
#include "UIDevice+SystemVersionCompare.h"

#include "platform/os/Device.h"
#include "platform/os/Environment.h"

#include <algorithm>
#include <cctype>

namespace SystemVersionCompare {

int compareVersions(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t si = i, sj = j;
            while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])))
                ++i;
            while (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j])))
                ++j;
            std::string da = a.substr(si, i - si), db = b.substr(sj, j - sj);
            // Leading zeros go, so "07" equals "7". For a run of zeros the search gives npos,
            // which min cuts to the length: the run becomes empty, and "0" equals "00".
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros the longer run is the larger number: "10" beats "9". Comparing
            // as text also means no run is too long to overflow.
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (int c = da.compare(db); c != 0)
                return c < 0 ? -1 : 1;
            // Both indices already stand past their runs.
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i, ++j;
    }
    // One text ran out with all before it equal, so the longer one is greater: "8.0.1" follows
    // "8.0", and "8.0" follows "8".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

namespace {
int compareSystem(const std::string& version)
{
    return compareVersions(os::Environment::current().device().systemVersion(), version);
}
} // namespace

bool systemVersionEquals(const std::string& v)
{
    return compareSystem(v) == 0;
}
bool systemVersionGreaterThan(const std::string& v)
{
    return compareSystem(v) > 0;
}
bool systemVersionNotLessThan(const std::string& v)
{
    return compareSystem(v) >= 0;
}
bool systemVersionLessThan(const std::string& v)
{
    return compareSystem(v) < 0;
}
bool systemVersionNotGreaterThan(const std::string& v)
{
    return compareSystem(v) <= 0;
}
bool isIOS6Plus()
{
    return systemVersionNotLessThan("6.0");
}
bool isIOS7Plus()
{
    return systemVersionNotLessThan("7.0");
}
bool isIOS8Plus()
{
    return systemVersionNotLessThan("8.0");
}

} // namespace SystemVersionCompare
