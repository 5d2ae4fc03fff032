#include "ApiPushCheck.h"

namespace api_test {

// FIXME: md5(md5(uuid + join + value) + suffix) once md5 and the device UUID are in.
std::string pushCheck(const std::string& value)
{
    return value;
}

} // namespace api_test
