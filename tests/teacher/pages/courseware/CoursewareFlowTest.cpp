// The courseware library through the real stack: a teacher searches by a
// tag, opens a courseware, downloads it for points (the stand-in charges its
// price once), plays its audio, likes, rates and comments it, and finds it
// among her downloads. The pages are drawn for people to look at
// (build/dev/test-output/courseware/).

#include "shared/pages/courseware/CoursewareViewController.h"
#include "shared/pages/courseware/detail/CoursewareCommentViewController.h"
#include "shared/pages/courseware/detail/CoursewareDetailTopView.h"
#include "shared/pages/courseware/detail/CoursewareDetailViewController.h"
#include "shared/pages/courseware/detail/CoursewareDownloadView.h"
#include "shared/pages/courseware/detail/CustomProgressView.h"
#include "shared/pages/courseware/detail/FileGridCell.h"
#include "shared/pages/courseware/detail/FileGridView.h"
#include "shared/pages/courseware/eliteschool/EliteSchoolViewController.h"
#include "shared/pages/courseware/eredar/EredarViewController.h"
#include "shared/pages/courseware/searchResult/CoursewareListViewController.h"
#include "shared/pages/courseware/searchResult/CoursewareTagGridCell.h"
#include "shared/pages/courseware/searchResult/CoursewareTagGridView.h"
#include "shared/pages/courseware/searchResult/SearchReaultViewController.h"
#include "shared/pages/courseware/view/CommonStarView.h"
#include "shared/pages/courseware/view/CoursewareRankView.h"
#include "teacher/pages/newMine/courseware/CoursewareDownorUploadViewController.h"
#include "teacher/pages/newMine/courseware/DownViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiPoint.h"
#include "shared/view/MenuBar.h"
#include "shared/view/PulldownMenu.h"
#include "standin/StandinServer.h"

#include "platform/media/ScriptedStreamPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Window.h"

#include "platform/ui/ImageView.h"
#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <httplib.h>

namespace {

using namespace testing_support::demo;

class CoursewareFlowTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ { .area = "courseware", .seconds = 0 };

    CoursewareFlowTest()
    {
        ui::testing::useQtText();
        useStandin();
    }

    static bool loaded(const std::shared_ptr<ListView>& list)
    {
        auto section = list ? list->dataOfSection(0) : nullptr;
        return section && section->sectionStatus() == SectionDataStatusLoaded;
    }

    int totalPoint()
    {
        int points = -1;
        auto loader = ApiPoint::getTotalPoint([&](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (result && !result->hasError() && result->detailinfo())
                points = result->detailinfo()->getInt("totalPoint");
        });
        waitFor([&] { return points >= 0; });
        return points;
    }
};

TEST_F(CoursewareFlowTest, ATeacherFindsDownloadsPlaysRatesAndKeepsACourseware)
{
    signIn(kTeacherWangPhone);
    EXPECT_EQ(totalPoint(), 120);

    auto home = open<CoursewareViewController>(true);
    ASSERT_TRUE(waitFor([&] { return loaded(home->listView()); }));
    home->onSearch();
    auto search = pushed<SearchReaultViewController>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(waitFor([&] { return search->tagGrid()->cells().size() == 7; }));
    ASSERT_TRUE(ui::testing::tap(*search->tagGrid()->cells()[0]));
    auto list = pushed<CoursewareListViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "\"绘本阅读\" -- 相关课件");
    ASSERT_TRUE(waitFor([&] { return loaded(list->listView()); }));
    auto rows = list->listView()->dataOfSection(0)->listData();
    ASSERT_GE(rows->getItemsCount(), 1u);
    EXPECT_EQ(rows->getItem(0)->getString("id"), "9601");

    list->selectedIndexPath(*list->listView(), { 0, 0 });
    auto detail = pushed<CoursewareDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->reply() != nullptr; }));
    EXPECT_EQ(detail->documents()->size(), 1u);
    EXPECT_EQ(detail->videos()->size(), 1u);
    EXPECT_EQ(detail->audios()->size(), 1u);

    // Download for 10 points; the second download is free.
    ASSERT_TRUE(ui::testing::tap(*detail->topView()->downloadButton()));
    auto dialog = ui::testing::find<CoursewareDownloadView>(*window());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->messageLabel()->text(), "下载本课件需10个积分");
    ASSERT_TRUE(ui::testing::tap(*dialog->actionLabel()));
    ASSERT_TRUE(waitFor([&] { return dialog->actionLabel()->isHidden(); }));
    EXPECT_EQ(dialog->messageLabel()->text(), "课件下载成功，扣除10积分，请至PC端获取使用");
    EXPECT_EQ(detail->topView()->downloadLabel()->text(), "99+");
    dialog->onClose();
    EXPECT_EQ(totalPoint(), 110);
    detail->onClickDownload();
    dialog = ui::testing::find<CoursewareDownloadView>(*window());
    ASSERT_TRUE(dialog);
    dialog->onAction();
    ASSERT_TRUE(waitFor([&] { return dialog->actionLabel()->isHidden(); }));
    dialog->onClose();
    EXPECT_EQ(totalPoint(), 110);

    // The audio tile plays the stand-in's tone in the audio bar.
    detail->scrollView()->setContentOffset({ 0, detail->previewSection()->frame().minY() });
    ASSERT_TRUE(ui::testing::tap(*detail->audioGrid()->cells()[0]));
    auto bar = detail->audioGrid()->progressView();
    ASSERT_TRUE(bar && bar->superview());
    ASSERT_TRUE(ui::testing::tap(*bar->playButton()));
    auto player = std::dynamic_pointer_cast<media::ScriptedStreamPlayer>(bar->player());
    ASSERT_TRUE(player);
    const std::string url = player->contentURL();
    EXPECT_EQ(url, standin().baseUrl() + "/files/courseware-tone.mp3");
    httplib::Client client("127.0.0.1", standin().port());
    auto tone = client.Get("/files/courseware-tone.mp3");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->status, 200);
    EXPECT_EQ(tone->get_header_value("Content-Type"), "audio/mpeg");
    EXPECT_GT(tone->body.size(), 1000u);
    player->finishPreparing(3);
    player->advanceTo(1.5, 3);
    advance(0.2);
    EXPECT_NEAR(bar->slider()->value(), 0.5, 1e-9);
    gallery_.draw(*window(), "audio_bar");
    bar->close();

    // Like it, then rate and comment.
    detail->scrollView()->setContentOffset({ 0, 0 });
    ASSERT_TRUE(ui::testing::tap(*detail->topView()->likeButton()));
    ASSERT_TRUE(waitFor([&] { return detail->topView()->likeLabel()->text() == "37"; }));
    ASSERT_TRUE(ui::testing::tap(*detail->topView()->commentButton()));
    auto comments = pushed<CoursewareCommentViewController>();
    ASSERT_TRUE(comments);
    ASSERT_TRUE(waitFor([&] { return comments->inputView() && loaded(comments->listView()); }));
    EXPECT_EQ(comments->listView()->dataOfSection(0)->listData()->getItemsCount(), 2u);
    ASSERT_TRUE(ui::testing::tap(*comments->starViews()[0]->stars()[3]->superview()));
    EXPECT_EQ(comments->starViews()[0]->starCount(), 4);
    ASSERT_TRUE(ui::testing::typeText(*comments->inputView(), "孩子们很喜欢这个故事"));
    ASSERT_TRUE(ui::testing::tap(*comments->sendButton()));
    ASSERT_TRUE(waitFor([&] {
        return !comments->isSending() && loaded(comments->listView())
            && comments->listView()->dataOfSection(0)->listData()->getItemsCount() == 3;
    }));
    auto newest = comments->listView()->dataOfSection(0)->listData()->getItem(0);
    EXPECT_EQ(newest->getString("content"), "孩子们很喜欢这个故事");
    EXPECT_EQ(newest->getInt("star"), 5); // the mean of 4, 5 and 5
    comments->closeViewController(false);
    settle();
    ASSERT_TRUE(waitFor([&] { return detail->topView()->commentLabel()->text() == "3"; }));

    // It is among her downloads.
    detail->closeViewController(false);
    settle();
    auto store = open<CoursewareDownorUploadViewController>(true);
    EXPECT_EQ(store->title(), "课件仓库");
    store->selectedIndexPath(*store->listView(), { 0, 1 });
    auto downloads = pushed<DownViewController>();
    ASSERT_TRUE(downloads);
    EXPECT_EQ(downloads->title(), "我的下载");
    ASSERT_TRUE(waitFor([&] { return loaded(downloads->listView()); }));
    auto mine = downloads->listView()->dataOfSection(0)->listData();
    ASSERT_EQ(mine->getItemsCount(), 2u);
    EXPECT_EQ(mine->getItem(0)->getString("id"), "9601");
    EXPECT_EQ(mine->getItem(1)->getString("id"), "9602");
    waitFor([] { return false; }, 2.0);
}

TEST_F(CoursewareFlowTest, TooFewPointsChargeNothing)
{
    signIn(kTeacherChenPhone);
    EXPECT_EQ(totalPoint(), 5);
    auto detail = openWith([] {
        return CoursewareDetailViewController::openCoursewareDetailViewController(
            shownPage(), DataItem::fromDictionary({ { "id", "9601" }, { "title", "好饿的毛毛虫绘本共读" } }));
    });
    ASSERT_TRUE(waitFor([&] { return detail->reply() != nullptr; }));
    detail->onClickDownload();
    auto dialog = ui::testing::find<CoursewareDownloadView>(*window());
    ASSERT_TRUE(dialog);
    dialog->onAction();
    ASSERT_TRUE(waitFor([&] { return dialog->actionId() == CoursewareDownloadView::kActionPointRules; }));
    EXPECT_EQ(dialog->messageLabel()->text(), "抱歉，您的积分不够，下载本课件需10个积分");
    gallery_.draw(*window(), "download_lack");
    dialog->onClose();
    EXPECT_EQ(totalPoint(), 5);
    EXPECT_EQ(detail->topView()->downloadLabel()->text(), "99+");
}

TEST_F(CoursewareFlowTest, CoursewarePictures)
{
    signIn(kTeacherWangPhone);
    auto home = open<CoursewareViewController>(true);
    ASSERT_TRUE(waitFor([&] { return loaded(home->listView()); }));
    waitFor([] { return false; }, 1.0);
    gallery_.draw(*window(), "home");

    home->menuBar()->onTouch(*home->menuBar()->getMenu(1));
    ASSERT_TRUE(
        waitFor([&] { return home->rankView()->listView()->dataOfSection(0)->listData()->getItemsCount() == 6; }));
    advance(0.5);
    gallery_.draw(*window(), "home_filter_open");
    home->rankView()->selectedIndexPath(*home->rankView()->listView(), { 0, 0 });
    ASSERT_TRUE(waitFor([&] { return loaded(home->listView()); }));
    advance(0.5);
    gallery_.draw(*window(), "home_filtered");

    home->onSearch();
    auto search = pushed<SearchReaultViewController>();
    ASSERT_TRUE(waitFor([&] { return search->tagGrid()->cells().size() == 7; }));
    advance(0.5);
    gallery_.draw(*window(), "search");
    auto list = openWith([] {
        return CoursewareListViewController::openCoursewareListViewController(
            shownPage(), DataItem::fromDictionary({ { "id", "2202" }, { "value", "数学启蒙" } }));
    });
    ASSERT_TRUE(waitFor([&] { return loaded(list->listView()); }));
    gallery_.draw(*window(), "search_results");

    auto elite = open<EliteSchoolViewController>(true);
    ASSERT_TRUE(waitFor([&] { return loaded(elite->listView()); }));
    waitFor([] { return false; }, 0.5);
    gallery_.draw(*window(), "famous_schools");
    auto experts = open<EredarViewController>(true);
    ASSERT_TRUE(waitFor([&] { return loaded(experts->listView()); }));
    waitFor([] { return false; }, 0.5);
    gallery_.draw(*window(), "experts");

    auto detail = openWith([] {
        return CoursewareDetailViewController::openCoursewareDetailViewController(
            shownPage(), DataItem::fromDictionary({ { "id", "9601" }, { "title", "好饿的毛毛虫绘本共读" } }));
    });
    ASSERT_TRUE(waitFor([&] { return detail->reply() != nullptr; }));
    waitFor([] { return false; }, 0.5);
    gallery_.draw(*window(), "detail_top");
    detail->scrollView()->setContentOffset({ 0, detail->previewSection()->frame().minY() - 180 });
    gallery_.draw(*window(), "detail_attachments");
    detail->scrollView()->setContentOffset(
        { 0, detail->scrollView()->contentSize().height - detail->scrollView()->frame().size.height });
    gallery_.draw(*window(), "detail_related");
    detail->scrollView()->setContentOffset({ 0, 0 });

    detail->onClickDownload();
    auto dialog = ui::testing::find<CoursewareDownloadView>(*window());
    advance(0.5);
    gallery_.draw(*window(), "download_dialog");
    dialog->onAction();
    ASSERT_TRUE(waitFor([&] { return dialog->actionLabel()->isHidden(); }));
    gallery_.draw(*window(), "download_success");
    dialog->onClose();

    detail->onClickComment();
    auto comments = pushed<CoursewareCommentViewController>();
    ASSERT_TRUE(waitFor([&] { return comments->inputView() && loaded(comments->listView()); }));
    gallery_.draw(*window(), "comments");
    comments->closeViewController(false);
    settle();

    auto store = open<CoursewareDownorUploadViewController>(true);
    gallery_.draw(*window(), "my_courseware");
    store->selectedIndexPath(*store->listView(), { 0, 1 });
    auto downloads = pushed<DownViewController>();
    ASSERT_TRUE(waitFor([&] { return loaded(downloads->listView()); }));
    waitFor([] { return false; }, 0.5);
    gallery_.draw(*window(), "my_downloads");
    store->selectedIndexPath(*store->listView(), { 0, 2 });
    auto uploads = pushed<DownViewController>();
    ASSERT_TRUE(waitFor([&] { return loaded(uploads->listView()); }));
    waitFor([] { return false; }, 0.5);
    gallery_.draw(*window(), "my_uploads");
}

} // namespace
