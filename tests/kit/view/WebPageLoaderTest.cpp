/*
 * Runs the web page loader on literal HTML and on pages served from a loopback server. The first
 * test calls the parser directly. The others go through a web view: the fixture registers its
 * routes, starts the server, installs the loader and attaches a delegate, then each test loads one
 * address and pumps the loop until the delegate has a finish or an error.
 */
#include "kit/view/WebPageLoader.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"

#include <optional>
#include <string>

namespace {

TEST(WebPageLoaderReadTest, TitleAndVisibleText)
{
    struct Case {
        const char* html;
        const char* title;
        const char* text;
    };
    // Runs of space collapse and the title is trimmed. A script or style block is dropped with its
    // content but still parts the words around it, hence "x y z". A title that is never closed
    // counts as body text, and a tag cut off at the end is dropped.
    const Case cases[] = {
        { "<html><head><title> 家长会 通知 </title></head><body><h1>周五下午</h1><p>请准时&nbsp;参加 &amp; "
          "签到</p></body></html>",
            "家长会 通知", "周五下午 请准时 参加 & 签到" },
        { "<TITLE>A &lt;b&gt;</TITLE><BODY>x<SCRIPT>alert('no')</SCRIPT>y<style>p{}</style>z</BODY>", "A <b>",
            "x y z" },
        { "plain text, no tags", "", "plain text, no tags" },
        { "<title>cut off", "", "cut off" },
        { "<body>unclosed <b", "", "unclosed" },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        ui::WebPage page = WebPageLoader::readPage(c.html);
        EXPECT_EQ(page.title, c.title) << c.html;
        EXPECT_EQ(page.text, c.text) << c.html;
    }
}

class WebDelegate : public ui::WebViewDelegate {
public:
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    void didFailLoadWithError(ui::WebView&, const ui::WebError& e) override { error = e; }
    int finished = 0;
    std::optional<ui::WebError> error;
};

class WebPageLoaderTest : public testing_support::EnvironmentTest {
protected:
    WebPageLoaderTest()
    {
        server_.reply("/notice", "<title>晨检须知</title><body>七点半到校</body>", 200, "text/html");
        server_.reply("/gone", "", 404, "text/html");
        // A page with no length that never ends, until the reader hangs up.
        server_.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/html", [](std::size_t offset, httplib::DataSink& sink) {
                const std::string block(64 * 1024, 'x');
                // 28 is the byte length of this opening, so the title reaches the reader before
                // the filler does.
                if (offset == 0)
                    sink.write("<title>endless</title><body>", 28);
                // Returning false ends the transfer. That happens when a write fails or, with a
                // reader that never stops, after 1024 blocks of 64 KiB.
                return offset < 64u * 1024 * 1024 && sink.write(block.data(), block.size());
            });
        });
        server_.start();
        WebPageLoader::install();
        view_->setDelegate(delegate_);
    }
    testing_support::LoopbackServer server_;
    std::shared_ptr<ui::WebView> view_ = ui::WebView::create({ 0, 0, 375, 600 });
    std::shared_ptr<WebDelegate> delegate_ = std::make_shared<WebDelegate>();
};

TEST_F(WebPageLoaderTest, WebViewShowsTheFetchedPage)
{
    view_->loadRequest({ server_.url("/notice") });
    // Waiting for either outcome lets a failed fetch end the wait at once and show up in the
    // checks below.
    ASSERT_TRUE(runUntil([&] { return delegate_->finished > 0 || delegate_->error; }));
    EXPECT_EQ(delegate_->finished, 1);
    EXPECT_EQ(view_->page().title, "晨检须知");
    EXPECT_EQ(view_->page().text, "七点半到校");
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("document.title"), "晨检须知");
}

TEST_F(WebPageLoaderTest, AFailedFetchReachesTheDelegate)
{
    view_->loadRequest({ server_.url("/gone") });
    ASSERT_TRUE(runUntil([&] { return delegate_->finished > 0 || delegate_->error; }));
    ASSERT_TRUE(delegate_->error);
    EXPECT_EQ(delegate_->error->code, 404);
    EXPECT_EQ(delegate_->finished, 0);
}

// The reader stops at the cap and the load fails there, well before the
// transfer's time-out (the loop's wait is far shorter).
TEST_F(WebPageLoaderTest, APagePastTheCapFailsAtTheCap)
{
    view_->loadRequest({ server_.url("/endless") });
    ASSERT_TRUE(runUntil([&] { return delegate_->finished > 0 || delegate_->error; }, 8.0));
    ASSERT_TRUE(delegate_->error);
    EXPECT_EQ(delegate_->error->code, -1103);
    EXPECT_EQ(delegate_->finished, 0);
    // The title arrived in the first bytes, yet a load that fails must leave nothing of the
    // partial page in the view.
    EXPECT_EQ(view_->page().title, "");
}

} // namespace
