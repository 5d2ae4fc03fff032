/*
 * Checks the report the app sends on becoming active: its form fields and check values, the
 * spacing of 600 seconds between reports, and what a reply changes in the guid, the domain list
 * and the version check. A loopback server answers with the body and status a test has set. The
 * tests move the environment's clock instead of waiting, so the interval can be checked to the
 * second.
 */
#include "kit/app/AppOpenTrace.h"
#include "kit/app/AppUtil.h"
#include "kit/app/AppVersionCheck.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppSettings.h"
#include "kit/net/DataHttpUri.h"
#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"

#include <atomic>

using testing_support::LoopbackServer;

namespace {

// Has 32 characters, the length a reply's guid needs to be taken over.
const std::string kGuid = "fedcba9876543210fedcba9876543210";

std::string md5(const std::string& text)
{
    return NSStringMisc::md5(text).value_or("");
}

class AppOpenTraceTest : public testing_support::EnvironmentTest {
protected:
    AppOpenTraceTest()
    {
        server.server().Post("/1/util/trackActive.do", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status.load();
            // The handler reads the body while the test side may replace it, so both take this
            // lock; the status is atomic and read outside it.
            std::lock_guard lock(replyMutex);
            res.set_content(replyBody, "application/json");
        });
        server.start();
        AppSettings::current().apiBase = server.base();
    }
    // Set the reply before the activation it is meant for; it then serves each later request until
    // it is replaced.
    void setReply(std::string body, int httpStatus = 200)
    {
        std::lock_guard lock(replyMutex);
        replyBody = std::move(body);
        status = httpStatus;
    }
    // Becomes active and waits for the reply when a report is sent.
    bool activate()
    {
        // Lets one activation run and tells whether it sent a report. A report shows either as a
        // new request at the server or as a loader still at work, so both are checked: the request
        // may not have arrived yet when the queue runs idle. Without a report the callback is not
        // awaited, as it would never come.
        std::size_t before = server.requestCount();
        bool called = false;
        AppOpenTrace::Execute([&](const DataResultPtr&) { called = true; });
        runUntilIdle();
        if (server.requestCount() == before && !AppOpenTrace::sharedAppOpenTrace()->dataLoader())
            return false;
        EXPECT_TRUE(runUntil([&] { return called; }));
        return true;
    }

    LoopbackServer server;
    std::mutex replyMutex;
    std::string replyBody = R"({"result":true,"detailinfo":{}})";
    std::atomic<int> status { 200 };
};

} // namespace

TEST_F(AppOpenTraceTest, ReportCarriesTheFormFieldsAndCheckValues)
{
    // Saved before the activation, because the report takes the token along when it is built.
    AppUtil::saveApplePushHexToken("abcdef01");
    ASSERT_TRUE(activate());
    auto seen = server.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.param("dataver"), "1");
    EXPECT_EQ(seen.param("type"), "ios");
    const std::string data = seen.param("data");
    // The check value is the MD5 of the data's hex MD5 followed by the salt. It is computed over
    // the text exactly as received, before parsing, since a re-encoded record could differ in its
    // bytes.
    EXPECT_EQ(seen.param("datacheck"), md5(md5(data) + AppSettings::current().activationDataSalt));

    auto report = DataItem::fromJSONString(data);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->getString("uuid"), UUID::getUUID());
    EXPECT_EQ(report->getString("udid"), UUID::getUDID());
    EXPECT_EQ(report->getString("client"), AppUtil::getClientName());
    EXPECT_EQ(report->getString("partner"), AppUtil::getPartnerInfo());
    EXPECT_EQ(report->getString("screenSize"), "1334.000000,750.000000");
    EXPECT_EQ(report->getString("screenScale"), "2.000000");
    EXPECT_EQ(report->getString("deviceToken"), "abcdef01");
    // The same two-step digest, over the token and with a salt of its own.
    EXPECT_EQ(report->getString("tokenVerify"), md5(md5("abcdef01") + AppSettings::current().activationTokenSalt));
    // No reply has delivered a guid yet, so the field is sent empty.
    EXPECT_EQ(report->getString("guid"), "");
    EXPECT_TRUE(report->hasKey("nettype"));
    EXPECT_TRUE(report->hasKey("isPushOpened"));
    // The value depends on the clock, so only its length is checked; a text of the form yyyy-MM-dd
    // HH:mm:ss has 19 characters.
    EXPECT_EQ(report->getString("activeTime").size(), 19u);
    // The common query of the shared service travels in the address.
    EXPECT_NE(seen.target.find("uuid=" + UUID::getUUID()), std::string::npos);
}

TEST_F(AppOpenTraceTest, WithoutAPushTokenTheTokenIsZero)
{
    ASSERT_TRUE(activate());
    auto report = DataItem::fromJSONString(server.requests().back().param("data"));
    EXPECT_EQ(report->getString("deviceToken"), "0");
    // The "0" that replaces a missing token is digested like a real one, so the check value is
    // still filled.
    EXPECT_EQ(report->getString("tokenVerify"), md5(md5("0") + AppSettings::current().activationTokenSalt));
}

TEST_F(AppOpenTraceTest, AtMostOneReportEvery600Seconds)
{
    ASSERT_TRUE(activate());
    advance(599);
    bool secondCalled = false;
    // Calls the report directly to watch its callback: a report held back by the interval does not
    // call it at all.
    AppOpenTrace::Execute([&](const DataResultPtr&) { secondCalled = true; });
    runUntilIdle();
    EXPECT_FALSE(secondCalled);
    EXPECT_EQ(server.requestCount(), 1u);
    // 599 + 1 = 600 seconds since the first report, so the bound itself is enough. It also shows
    // that the refused attempt at 599 did not start the interval anew.
    advance(1);
    ASSERT_TRUE(activate());
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(AppOpenTraceTest, FailedReportKeepsWhatWasKnownAndIsSentAgainOnALaterActivation)
{
    // The guid comes with a space on either side and must be trimmed before its length is judged.
    setReply(
        R"({"result":true,"detailinfo":{"guid":" )" + kGuid + R"( ","app_trusted_domains":"a.example:b.example"}})");
    ASSERT_TRUE(activate());
    EXPECT_EQ(AppUtil::getGUID(), kGuid);

    // A failed status with a body that is no JSON must leave both the guid and the domains of the
    // first reply in place.
    setReply("oops", 503);
    advance(600);
    ASSERT_TRUE(activate());
    EXPECT_EQ(AppUtil::getGUID(), kGuid);
    EXPECT_EQ(AppOpenTrace::sharedAppOpenTrace()->appTrustedDomains(), "a.example:b.example");

    // Within the interval a failed report is not repeated; on the next
    // activation after it, it is.
    EXPECT_FALSE(activate());
    // A good reply with unusable values: the guid has five characters and the domain list is
    // empty, and neither replaces what is known.
    setReply(R"({"result":true,"detailinfo":{"guid":"short","app_trusted_domains":""}})");
    advance(600);
    ASSERT_TRUE(activate());
    // The first report, the failed one and this one; the activation within the interval added
    // none.
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(AppUtil::getGUID(), kGuid) << "a guid of another length is ignored";
    EXPECT_EQ(AppOpenTrace::sharedAppOpenTrace()->appTrustedDomains(), "a.example:b.example");
}

TEST_F(AppOpenTraceTest, TrustedDomainsReachTheAddressTest)
{
    setReply(R"({"result":true,"detailinfo":{"app_trusted_domains":"trusted.com"}})");
    ASSERT_TRUE(activate());
    EXPECT_TRUE(DataHttpUri::isTrustedUrl("https://www.trusted.com/page"));
    EXPECT_FALSE(DataHttpUri::isTrustedUrl("https://www.untrusted.com/page"));
}

TEST_F(AppOpenTraceTest, VersionRecordGoesToTheVersionCheckOnlyWithKeys)
{
    setReply(R"({"result":true,"detailinfo":{"appVersion":{"versionCode":"120","compatible":"100"}}})");
    ASSERT_TRUE(activate());
    auto trace = AppOpenTrace::sharedAppOpenTrace();
    auto check = AppVersionCheck::sharedAppVersionCheck();
    // The record is handed over rather than copied: the trace's own is empty afterwards and the
    // version check holds the values.
    EXPECT_TRUE(trace->appVersionInfo()->isEmpty()) << "the version check took the record";
    EXPECT_EQ(check->appUpgradeInfo()->getString("versionCode"), "120");
    EXPECT_TRUE(check->isCheckingVersionNow());

    setReply(R"({"result":true,"detailinfo":{"appVersion":{}}})");
    advance(600);
    // The first check must be over before the next reply arrives, or the last expectation could
    // not tell an old check from a newly started one.
    EXPECT_FALSE(check->isCheckingVersionNow()) << "a record without content or address is up to date";
    ASSERT_TRUE(activate());
    EXPECT_TRUE(trace->appVersionInfo()->isEmpty());
    EXPECT_FALSE(check->isCheckingVersionNow()) << "an empty record starts no check";
}
