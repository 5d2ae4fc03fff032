/*
 * Checks the table through which shared code asks for pages by name without knowing their classes.
 * A static helper packs its arguments into a record and passes it to the opener registered under
 * that name, and the result tells whether there was one. An unanswered name leaves a log line and
 * opens nothing. The tests register openers that merely record what they receive, so a request can
 * be followed from the tap or call to its fields. The last test looks at the openers already
 * installed by the test environment.
 */
#include "shared/util/Navigator.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/NiceImageView.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <vector>

namespace {

// An empty page that gives the picture grid a view to stand in and the stack a known top.
class NavigatorHostPage : public BaseViewController { };

class NavigatorTest : public testing_support::PageTest {
protected:
    // Collects log lines from Info upwards, since a request that nobody answers shows itself only
    // by a log line and a false result.
    NavigatorTest()
    {
        env().log().setLevel(os::Log::Level::Info);
        env().log().setSink(
            [this](os::Log::Level, const std::string&, const std::string& line) { logLines.push_back(line); });
    }

    // Makes records that differ only in the number in their address: pictures(3) ends in n0.jpg,
    // n1.jpg and n2.jpg.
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

TEST_F(NavigatorTest, TappedPictureReachesTheRegisteredPhotosOpener)
{
    std::vector<DataItemPtr> requests;
    // Replaces the opener that the environment installed under this name, so the tap is recorded
    // and no photo page comes up.
    Navigator::sharedNavigator()->registerOpener(
        Navigator::kShowPhotos, [&](const DataItemPtr& request) { requests.push_back(request); });
    auto page = open<NavigatorHostPage>();
    auto grid = NiceImageView::create({ 0, 100, 300, 200 });
    page->view()->addSubview(grid);
    auto list = pictures(3);
    grid->setItems(list);

    // Taps the third picture; the index in the request counts from zero, so 2 is expected below.
    ASSERT_TRUE(ui::testing::tap(*grid->images()[2]));

    ASSERT_EQ(requests.size(), 1u);
    // The whole list travels with the index, so the opener can move on to the neighbouring
    // pictures.
    EXPECT_EQ(requests[0]->getDataItemArray("items"), list);
    EXPECT_EQ(requests[0]->getLong("index"), 2);
    EXPECT_FALSE(navigation()->presentedViewController()) << "only the registered opener answers";
}

TEST_F(NavigatorTest, UnregisteredRequestLogsAndOpensNothing)
{
    // Registering null takes the existing opener away. This is needed because the environment has
    // already installed one for this name.
    Navigator::sharedNavigator()->registerOpener(Navigator::kShowUserProfile, nullptr);
    EXPECT_FALSE(Navigator::sharedNavigator()->hasOpener(Navigator::kShowUserProfile));
    auto page = open<NavigatorHostPage>();

    EXPECT_FALSE(Navigator::showUserProfile("42"));
    EXPECT_FALSE(Navigator::sharedNavigator()->open("noSuchPage", nullptr));

    // An exact count: each failed request logs one line, and opening the host page adds none.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[0], "navigator: no page answers \"showUserProfile\"");
    EXPECT_EQ(logLines[1], "navigator: no page answers \"noSuchPage\"");
    EXPECT_FALSE(navigation()->presentedViewController());
    // Besides nothing being presented, nothing was pushed either: the host page is still on top.
    EXPECT_EQ(navigation()->topViewController(), page);
}

TEST_F(NavigatorTest, RequestsCarryTheirFieldsAndALaterOpenerReplacesTheFirst)
{
    std::vector<std::string> heard;
    auto navigator = Navigator::sharedNavigator();
    // Registered first under the same name as the next one, and expected not to be heard at all.
    navigator->registerOpener(
        Navigator::kPlayVideo, [&](const DataItemPtr& r) { heard.push_back("first " + r->getString("url")); });
    navigator->registerOpener(
        Navigator::kPlayVideo, [&](const DataItemPtr& r) { heard.push_back("video " + r->getString("url")); });
    navigator->registerOpener(
        Navigator::kShowUserProfile, [&](const DataItemPtr& r) { heard.push_back("user " + r->getString("userId")); });
    // The news record sits under "record" inside the request, one level deeper than the plain
    // "url" and "userId" texts.
    navigator->registerOpener(Navigator::kCommentOnNews,
        [&](const DataItemPtr& r) { heard.push_back("news " + r->getDataItem("record")->getString("id")); });
    // A missing record is passed on as missing instead of stopping the request, so an opener has
    // to check for it before use.
    navigator->registerOpener(Navigator::kShowCoursewareOfTag,
        [&](const DataItemPtr& r) { heard.push_back(r->getDataItem("record") ? "tag" : "tag without record"); });

    EXPECT_TRUE(Navigator::playVideo("http://127.0.0.1:1/v.mp4"));
    EXPECT_TRUE(Navigator::showUserProfile("42"));
    EXPECT_TRUE(Navigator::commentOnNews(DataItem::fromDictionary({ { "id", "7" } })));
    EXPECT_TRUE(Navigator::showCoursewareOfTag(nullptr));

    // Openers run during the call itself, so the entries stand in calling order without waiting.
    // No entry starts with "first", as the later opener took its place.
    EXPECT_EQ(heard,
        (std::vector<std::string> { "video http://127.0.0.1:1/v.mp4", "user 42", "news 7", "tag without record" }));
}

TEST_F(NavigatorTest, TheTestEnvironmentOpensTheSharedPagesAsTheApplicationDoes)
{
    auto navigator = Navigator::sharedNavigator();
    // Each name is checked even after one fails, and the name is printed, so one run lists every
    // opener that is missing.
    for (auto name :
        { Navigator::kShowPhotos, Navigator::kPlayVideo, Navigator::kShowUserProfile, Navigator::kCommentOnNews,
            Navigator::kCommentOnRecipe, Navigator::kShowCoursewareOfTag, Navigator::kShowEliteSchools,
            Navigator::kShowEredars, Navigator::kShowCoursewareDetail, Navigator::kShowWebpage,
            Navigator::kShowFamilyChat, Navigator::kPickPicture, Navigator::kPickPictures, Navigator::kEditLongText })
        EXPECT_TRUE(navigator->hasOpener(name)) << name;
}

} // namespace
