// The one table of what a user reads when a request fails on the way: with
// the app's string tables every failure of the loader and every HTTP status
// reads in Chinese; without them the loader's own texts stay.

#include "kit/net/NetErrorText.h"

#include "kit/constant/LibStrings.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/net/HttpTransfer.h"

#include "support/EnvironmentTest.h"

#include <string>

namespace {

class NetErrorTextTest : public testing_support::EnvironmentTest {
protected:
    // The app's string tables, as the core store installs them.
    NetErrorTextTest() { AppCoreInfo::sharedAppCoreInfo(); }
};

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

TEST_F(NetErrorTextTest, EveryFailureReadsInTheInterfacesLanguage)
{
    struct Case {
        HttpError error;
        const char* shown;
    };
    const Case cases[] = {
        { { "NSURLErrorDomain", -1001, "The request timed out." }, "请求超时，请稍后再试" },
        { { "NSURLErrorDomain", -1004, "Could not connect to the server." }, "无法连接服务器，请稍后再试" },
        { { "NSURLErrorDomain", -1005, "The network connection was lost." }, "网络连接中断，请重试" },
        { HttpTransfer::tooLargeError(), "服务器返回的内容过大" },
        { HttpTransfer::statusError(500, "DataHttpConnection"), "服务器暂时无法处理请求（500），请稍后再试" },
        { HttpTransfer::statusError(429, "DataHttpConnection"), "服务器暂时无法处理请求（429），请稍后再试" },
        { { "NSURLErrorDomain", -1, "Failure when receiving data from the peer" }, "网络请求失败，请稍后再试" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.localizedDescription);
        EXPECT_EQ(NetErrorText::forError(c.error), c.shown);
    }
    // Every failure the loader names has its text in the tables.
    for (long code : { -1001L, -1002L, -1003L, -1004L, -1005L, -1007L, -1017L, -1100L, -1103L, -1200L, -1L }) {
        const HttpError error { "NSURLErrorDomain", code, "english" };
        EXPECT_FALSE(isAscii(NetErrorText::forError(error))) << code;
    }
    // An error of another domain the table does not name keeps its text.
    EXPECT_EQ(NetErrorText::forError({ "WebKitErrorDomain", 102, "Frame load interrupted" }), "Frame load interrupted");
}

TEST_F(NetErrorTextTest, WithoutTheTablesTheLoadersOwnTextsStay)
{
    LibStrings::sharedLibStrings()->setLocalizer(nullptr);
    EXPECT_EQ(
        NetErrorText::forError({ "NSURLErrorDomain", -1001, "The request timed out." }), "The request timed out.");
    EXPECT_EQ(NetErrorText::forError(HttpTransfer::statusError(500, "DataHttpConnection")),
        "HTTP 500 error: internal server error");
}

} // namespace
