#pragma once

#include <memory>
#include <string>

// The values of the signed-in session an operation sends.
enum class SessionKey { userId, userToken, schoolId, classId, studentId, relativeFlag };

// The key a session value is sent under ("schoolId" for SessionKey::schoolId).
const char* sessionKeyName(SessionKey key);

// A place on the map, in degrees.
struct ApiPlace {
    double latitude = 0;
    double longitude = 0;
};

// Where the operations read the signed-in session, by typed key. The session
// owner (UserInfo) installs its reader when it is made; until then nobody is
// signed in and every value is empty. One per environment.
class ApiSession {
public:
    virtual ~ApiSession() = default;

    virtual bool hasLogined() const = 0;
    virtual std::string value(SessionKey key) const = 0;
    // The device's last known place (or the default place) for posts that carry one.
    virtual ApiPlace lastPlace() const = 0;

    static void install(std::shared_ptr<const ApiSession> session);
    // The installed session's answers, read now.
    static bool loggedIn();
    static std::string read(SessionKey key);
    // {0, 0} before a session owner is installed.
    static ApiPlace place();
};
