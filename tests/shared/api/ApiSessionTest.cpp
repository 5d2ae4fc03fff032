// The session values operations send, read through typed keys from whatever
// session owner is installed.
#include "support/EnvironmentTest.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiRequest.h"
#include "shared/api/ApiSession.h"

#include <map>

namespace {

// Session owner that answers with "v-" and the key's name, so classId gives v-classId and a value
// read for the wrong key is seen at once.
class FixedSession : public ApiSession {
public:
    bool hasLogined() const override { return true; }
    std::string value(SessionKey key) const override { return std::string("v-") + sessionKeyName(key); }
    ApiPlace lastPlace() const override { return { 1.5, 2.5 }; }
};

class ApiSessionTest : public testing_support::EnvironmentTest { };

// Depends on starting without an installed session owner; reads must then give empty text instead
// of failing.
TEST_F(ApiSessionTest, WithoutASessionOwnerNobodyIsSignedIn)
{
    EXPECT_FALSE(ApiSession::loggedIn());
    EXPECT_EQ(ApiSession::read(SessionKey::userToken), "");
    auto form = DataItem::create();
    ApiRequest::fill(*form, { api::pair, api::session(SessionKey::schoolId) });
    EXPECT_EQ(form->getString("userId"), "");
    EXPECT_EQ(form->getString("schoolId"), "");
    // hasKey tells a key sent with an empty value from one that was left out.
    EXPECT_TRUE(form->hasKey("schoolId"));
}

TEST_F(ApiSessionTest, EachKeyIsSentUnderItsNameOrTheOperationsKey)
{
    ApiSession::install(std::make_shared<FixedSession>());
    const std::map<SessionKey, std::string> names {
        { SessionKey::userId, "userId" },
        { SessionKey::userToken, "userToken" },
        { SessionKey::schoolId, "schoolId" },
        { SessionKey::classId, "classId" },
        { SessionKey::studentId, "studentId" },
        { SessionKey::relativeFlag, "relativeFlag" },
    };
    for (const auto& [key, name] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sessionKeyName(key), name);
        auto form = DataItem::create();
        // The bare key goes out under its own name, and the same value under "other" when the
        // operation names a key itself.
        ApiRequest::fill(*form, { api::session(key), { "other", api::session(key) } });
        EXPECT_EQ(form->getString(name), "v-" + name);
        EXPECT_EQ(form->getString("other"), "v-" + name);
        // partsOf builds the list form of the same fields, so it must agree with fill on name and
        // value.
        auto parts = ApiRequest::partsOf({ api::session(key) });
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].key, name);
        EXPECT_EQ(parts[0].text, "v-" + name);
    }
    EXPECT_TRUE(ApiSession::loggedIn());
    EXPECT_EQ(ApiSession::place().latitude, 1.5);
}

} // namespace
