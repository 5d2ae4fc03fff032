#include "kit/net/DataHttpUri.h"

#include "kit/app/AppUtil.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppSettings.h"
#include "kit/net/ThirdApiFlagManager.h"
#include "platform/os/Keychain.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

namespace {

class DataHttpUriTest : public testing_support::EnvironmentTest {
protected:
    DataHttpUriTest()
    {
        auto& s = AppSettings::current();
        s.APP_PRODUCT_NAME = "quillmere";
        s.apiBase = "https://api.example.com";
        s.versionName = "2.3.1";
    }
    std::string query() const
    {
        return "productname=quillmere&partner=quillmere-desktop&uuid=" + UUID::getUUID() + "&version=231";
    }
};

TEST_F(DataHttpUriTest, BuildsTheAddressWithTheCommonQuery)
{
    EXPECT_EQ(DataHttpUri::buildAppFullURL("recipe/saveRecipeMsg", false),
        "http://api.example.com/1/recipe/saveRecipeMsg.do?" + query());
    EXPECT_EQ(DataHttpUri::buildAppFullURL("/plan/x", true), "https://api.example.com/plan/x.do?" + query());
    EXPECT_EQ(DataHttpUri::buildSharedFullURL("util/checkVersion", false),
        "http://api.example.com/1/util/checkVersion.do?" + query());
    EXPECT_EQ(DataHttpUri::buildAppFullURL("a/b?x=1", false), "http://api.example.com/1/a/b.do?x=1&" + query());
    EXPECT_EQ(DataHttpUri::buildAppFullURL("a/b?x=1&", false), "http://api.example.com/1/a/b.do?x=1&" + query());
    EXPECT_EQ(DataHttpUri::buildAppFullURL("", false), "");
    EXPECT_EQ(DataHttpUri::buildAppFullURL("https://other.example/x?y", false), "https://other.example/x?y");
    EXPECT_EQ(DataHttpUri::buildAppFullURL("http://other.example/x", true), "http://other.example/x");
    EXPECT_EQ(UUID::getUUID().size(), 32u);
    EXPECT_EQ(UUID::getUDID().size(), 40u);
}

TEST_F(DataHttpUriTest, UserIdAndInstallIdUnderTheirConditions)
{
    AppUtil::setUserId("u 7&x");
    EXPECT_EQ(DataHttpUri::buildAppFullURL("m/op", false),
        "http://api.example.com/1/m/op.do?" + query() + "&userId=u%207%26x");
    EXPECT_EQ(
        DataHttpUri::buildAppFullURL("m/op?userId=9", false), "http://api.example.com/1/m/op.do?userId=9&" + query());

    AppUtil::setUserId("");
    AppUtil::setGUID(std::string(31, 'a'));
    EXPECT_EQ(AppUtil::getGUID(), "");
    AppUtil::setGUID(std::string(32, 'b'));
    AppUtil::setGUID(std::string(33, 'c'));
    EXPECT_EQ(DataHttpUri::buildAppFullURL("m/op", false),
        "http://api.example.com/1/m/op.do?" + query() + "&guid=" + std::string(32, 'b'));
}

TEST_F(DataHttpUriTest, UuidSurvivesInTheKeychain)
{
    std::string udid = UUID::getUDID();
    EXPECT_EQ(env().keychain().item("app", "UDID"), udid);
}

TEST(DataHttpUriDomainTest, RootDomainAndHost)
{
    struct {
        const char* host;
        std::optional<std::string> root;
    } roots[] = {
        { "api.Example.COM", "example.com" },
        { "a.b.example.com.cn", "example.com.cn" },
        { "10.0.0.1", "10.0.0.1" },
        { "localhost", "localhost" },
        { "example.cn", "example.cn" },
        { "x..y.cn", std::nullopt },
        { "a.b.", std::nullopt },
        { "", std::nullopt },
        { "bad host", std::nullopt },
    };
    for (const auto& r : roots)
        EXPECT_EQ(DataHttpUri::rootDomain(r.host), r.root) << r.host;

    EXPECT_EQ(DataHttpUri::domainForURL("https://API.example.com/x"), "api.example.com");
    EXPECT_EQ(DataHttpUri::domainForURL("http://host:8080/x"), std::nullopt);
    EXPECT_EQ(DataHttpUri::domainForURL("http://user@host/x"), std::nullopt);
    EXPECT_EQ(DataHttpUri::domainForURL("ftp://host/x"), std::nullopt);
    EXPECT_EQ(DataHttpUri::domainForURL("http:/evil.org/api.example.com"), std::nullopt);
    EXPECT_EQ(DataHttpUri::domainForURL("http:evil.org/api.example.com"), std::nullopt);
    EXPECT_TRUE(DataHttpUri::matchDomain("www.example.com", "http://m.example.com/page"));
    EXPECT_FALSE(DataHttpUri::matchDomain("example.com", "http://example.com.evil.cn/page"));
}

TEST_F(DataHttpUriTest, TrustedAddresses)
{
    EXPECT_TRUE(DataHttpUri::isTrustedUrl("https://m.example.com/a"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("https://m.example.com:8443/a"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("http:/evil.org/m.example.com/a"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("https://partner.example.org/a"));
    DataHttpUri::setTrustedDomainsSource([] { return std::string("partner.example.org:other.net"); });
    EXPECT_TRUE(DataHttpUri::isTrustedUrl("https://www.partner.example.org/a"));
    EXPECT_TRUE(DataHttpUri::isTrustedUrl("http://x.other.net/"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("http://x.another.net/"));

    // A service host with a port is one server: that host and port only.
    AppSettings::current().apiBase = "http://127.0.0.1:8765";
    EXPECT_TRUE(DataHttpUri::isTrustedUrl("http://127.0.0.1:8765/1/html?htmlType=point"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("http://127.0.0.1:8766/"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("http://127.0.0.1/"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("http://127.0.0.1:8765.evil.org/"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("http://127.0.0.1:8765@evil.org/"));
}

TEST_F(DataHttpUriTest, ThirdApiFlagsPerHost)
{
    auto manager = ThirdApiFlagManager::sharedThirdApiFlagManager();
    std::vector<std::string> changes;
    manager->setCb([&](const std::string& host, const std::string& from, const std::string& to) {
        changes.push_back(host + ":" + from + ">" + to);
    });
    ThirdApiFlagManager::setThirdApiFlag("", "api.example.com");
    ThirdApiFlagManager::setThirdApiFlag("NONE", "api.example.com");
    ThirdApiFlagManager::setThirdApiFlag("b", "api.example.com");
    ThirdApiFlagManager::setThirdApiFlag("b", "");
    EXPECT_EQ(changes, (std::vector<std::string> { "api.example.com:none>b" }));
    EXPECT_EQ(manager->thirdApiFlags().size(), 1u);
    EXPECT_EQ(manager, ThirdApiFlagManager::sharedThirdApiFlagManager());
}

TEST(AppUtilTest, VersionCode)
{
    struct {
        const char* name;
        int code;
    } cases[] = { { "2.3", 230 }, { "2.3.1", 231 }, { "2", 20 }, { "1.2.10", 1210 }, { "3.0", 300 }, { "3.0.0", 300 },
        { "3.0.1", 301 }, { "", 100 }, { "beta", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(AppUtil::versionCodeOf(c.name), c.code) << c.name;
}

} // namespace
