/*
 * Checks the links through which shared views open pages they hold no reference to. An opener is
 * put in with fill, and calling the link runs it and returns true, or returns false and logs a
 * warning when the link is empty. One test goes the whole way from a tap on a picture grid to the
 * opener; the others call links directly. The openers capture locals of their test by reference,
 * so they are usable only while that test's body runs.
 */
#include "shared/util/SharedPages.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/NiceImageView.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

class LinkHostPage : public BaseViewController { };

class SharedPagesTest : public testing_support::PageTest {
protected:
    SharedPagesTest()
    {
        // Keeps the message text and drops the level and the other string, so the log checks below
        // compare wording and order alone.
        env().log().setSink(
            [this](os::Log::Level, const std::string&, const std::string& line) { logLines.push_back(line); });
    }

    // The addresses differ by index, n0.jpg to n2.jpg for a count of 3, and point at the local
    // machine, so no picture needs an outside network.
    static DataItemArrayPtr pictures(int count)
    {
        auto list = DataItemArray::create();
        for (int i = 0; i < count; ++i)
            list->addObject(
                DataItem::fromDictionary({ { "imgUrl", "http://127.0.0.1:1/n" + std::to_string(i) + ".jpg" } }));
        return list;
    }

    std::vector<std::string> logLines;
};

TEST_F(SharedPagesTest, TappedPictureReachesThePhotosLink)
{
    // A list of calls, not a flag, so a tap that fired the link twice would show as size 2.
    std::vector<std::pair<DataItemArrayPtr, long>> heard;
    FromPage heardFrom;
    SharedPages::links().showPhotos.fill([&](const FromPage& from, const DataItemArrayPtr& items, long index) {
        heardFrom = from;
        heard.emplace_back(items, index);
    });
    auto page = open<LinkHostPage>();
    auto grid = NiceImageView::create({ 0, 100, 300, 200 });
    // The grid has to stand in the page's view before the tap, because the link is expected to
    // name that page as its origin.
    page->view()->addSubview(grid);
    auto list = pictures(3);
    grid->setItems(list);

    ASSERT_TRUE(ui::testing::tap(*grid->images()[2]));

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, list);
    EXPECT_EQ(heard[0].second, 2);
    EXPECT_EQ(heardFrom, page) << "the link opens from the page the grid stands in";
    EXPECT_FALSE(navigation()->presentedViewController()) << "only the link's opener answers";
}

// A link left unfilled is a dead tap: it says so where the log shows it.
TEST_F(SharedPagesTest, UnfilledLinkWarnsOpensNothingAndIsListed)
{
    auto& links = SharedPages::links();
    // Filling with nullptr empties a link, so the result does not depend on an opener put in
    // earlier.
    links.showUserProfile.fill(nullptr);
    links.showEredars.fill(nullptr);
    auto page = open<LinkHostPage>();

    EXPECT_FALSE(links.showUserProfile(page, "42"));
    EXPECT_FALSE(links.showEredars(page));

    // The whole log is compared: one warning for each call, in call order, and nothing from
    // opening the page.
    EXPECT_EQ(logLines,
        (std::vector<std::string> {
            "shared pages: no page fills \"showUserProfile\"", "shared pages: no page fills \"showEredars\"" }));
    EXPECT_EQ(links.unfilled(), (std::vector<std::string> { "showUserProfile", "showEredars" }));
    EXPECT_FALSE(navigation()->presentedViewController());
    EXPECT_EQ(navigation()->topViewController(), page);
}

TEST_F(SharedPagesTest, LinksCarryTheirArgumentsAndALaterOpenerReplacesTheFirst)
{
    std::vector<std::string> heard;
    auto& links = SharedPages::links();
    links.playVideo.fill([&](const FromPage&, const std::string& url) { heard.push_back("first " + url); });
    links.playVideo.fill([&](const FromPage&, const std::string& url) { heard.push_back("video " + url); });
    links.showUserProfile.fill([&](const FromPage&, const std::string& userId) { heard.push_back("user " + userId); });
    links.commentOnNews.fill(
        [&](const FromPage&, const DataItemPtr& record) { heard.push_back("news " + record->getString("id")); });
    links.showCoursewareOfTag.fill(
        [&](const FromPage&, const DataItemPtr& record) { heard.push_back(record ? "tag" : "tag without record"); });
    // An opener that fills its own link again while it runs finishes as it began.
    links.showFamilyChat.fill([&](const FromPage&, const std::string& groupId) {
        // This replaces the opener while it is running. The "g1" call must still reach its
        // captured list afterwards and add "chat g1"; the "g2" call then meets the new opener and
        // adds "second chat".
        links.showFamilyChat.fill([&](const FromPage&, const std::string&) { heard.push_back("second chat"); });
        heard.push_back("chat " + groupId);
    });

    // The page may be null: the link hands it on, and these openers ignore it.
    EXPECT_TRUE(links.playVideo(nullptr, "http://127.0.0.1:1/v.mp4"));
    EXPECT_TRUE(links.showUserProfile(nullptr, "42"));
    EXPECT_TRUE(links.commentOnNews(nullptr, DataItem::fromDictionary({ { "id", "7" } })));
    EXPECT_TRUE(links.showCoursewareOfTag(nullptr, nullptr));
    EXPECT_TRUE(links.showFamilyChat(nullptr, "g1"));
    EXPECT_TRUE(links.showFamilyChat(nullptr, "g2"));

    EXPECT_EQ(heard,
        (std::vector<std::string> {
            "video http://127.0.0.1:1/v.mp4", "user 42", "news 7", "tag without record", "chat g1", "second chat" }));
    EXPECT_TRUE(logLines.empty());
}

} // namespace
