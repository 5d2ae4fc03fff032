#include "teacher/pages/classgroup/SendMessage/SendPhotoViewController.h"
#include "teacher/pages/classgroup/SendMessage/SendVideoViewController.h"

#include "shared/pages/media/MediaTestSupport.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/media/ShortVideoRecorder.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/pages/media/AddVideoGridView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/LaceView.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;

constexpr const char* kSavePostPath = "classgroup/saveClassMsg";
constexpr const char* kUploadPicturePath = "upload/getImageUrl";

std::string uploadedPicture(int n)
{
    return R"({"result":true,"detailinfo":{"imgUrl":"http://img/p)" + std::to_string(n)
        + R"(.jpg","thumbnailUrl":"http://img/p)" + std::to_string(n) + R"(_s.jpg"}})";
}

// A feedback-like page: the same form, its own request.
class FeedbackLikePage : public SendPhotoViewController {
public:
    void onRightBar() override
    {
        if (!urls().empty()) {
            sent.push_back(urls());
            return;
        }
        mediaView()->requestUrls();
    }
    std::vector<std::string> sent;
};

class SendMessageViewControllerTest : public testing_support::PageTest {
protected:
    SendMessageViewControllerTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        UserInfo::setClassId("301");
        notifications = os::Environment::current().notificationCenter().addObserver(
            "SendMessageSuccessNotify", nullptr, [this](const os::Notification&) { ++successes; });
    }
    template <class Page> std::shared_ptr<Page> openPage()
    {
        auto page = open<Page>(true);
        page->view()->layoutIfNeeded();
        return page;
    }
    void addPictures(SendMessageViewController& page, int count)
    {
        auto grid = page.mediaView();
        for (int i = 0; i < count; ++i)
            grid->mediaItems()->addItem(MediaItem::withPicture(media_testing::photo(300 + i, 200)));
        grid->show();
    }
    void tapSend(SendMessageViewController& page)
    {
        auto item = page.navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(ui::testing::tap(*item->customView()));
    }
    bool isShown(const std::shared_ptr<ui::ViewController>& page)
    {
        return AppControllers::mostRecentController() == page;
    }

    os::NotificationCenter::Token notifications;
    int successes = 0;
};

TEST_F(SendMessageViewControllerTest, FormGrowsWithThePicturesAndKeepsTheLaceAtItsBottom)
{
    auto page = openPage<SendPhotoViewController>();
    EXPECT_EQ(page->title(), "班级圈");
    EXPECT_EQ(page->type(), 1);
    EXPECT_EQ(page->message(), "请添加图片");
    EXPECT_EQ(page->mediaView()->maxCount(), 9);
    EXPECT_EQ(page->mediaView()->uploadType(), 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<AddFourImageGridView>(page->mediaView()));
    const auto text = page->textView()->frame();
    const double textHeight = StringLinesUtil::heightForLineNum(4, 15) + 2;
    EXPECT_EQ(text, (ui::Rect { 12, 15, 375 - 24, textHeight }));
    EXPECT_EQ(page->textView()->placeholder(), "说点什么吧");
    EXPECT_EQ(page->mediaView()->frame().origin.y, text.origin.y + text.size.height + 8);

    for (int pictures : { 0, 4, 9, 2 }) {
        SCOPED_TRACE(pictures);
        page->mediaView()->mediaItems()->clearItems();
        addPictures(*page, pictures);
        const double grid = page->mediaView()->frame().size.height;
        EXPECT_DOUBLE_EQ(page->contentArea()->frame().size.height, textHeight + grid + 15 + 36);
        EXPECT_DOUBLE_EQ(page->laceView()->frame().origin.y + 15, page->contentArea()->frame().size.height);
        EXPECT_EQ(page->mediaView()->remainingQuantity(), 9 - pictures);
    }
}

TEST_F(SendMessageViewControllerTest, NothingIsSentWithoutAPicture)
{
    auto page = openPage<SendPhotoViewController>();
    ui::testing::typeText(*page->textView(), "今天的手工课");
    tapSend(*page);
    settle();
    EXPECT_EQ(shownTip(), "请添加图片");
    EXPECT_TRUE(service().sent(kSavePostPath).empty());
    EXPECT_TRUE(isShown(page));
    advance(3);
}

TEST_F(SendMessageViewControllerTest, UploadsThePicturesThenSavesThePostAndCloses)
{
    service().reply(kUploadPicturePath, uploadedPicture(1));
    service().reply(kUploadPicturePath, uploadedPicture(2));
    service().reply(kSavePostPath, R"({"result":true,"message":"发表成功","detailinfo":{"id":"900"}})");
    auto page = openPage<SendPhotoViewController>();
    addPictures(*page, 2);
    ui::testing::typeText(*page->textView(), "今天的手工课");
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !service().sent(kSavePostPath).empty(); }, 10));
    settle();
    EXPECT_EQ(service().sent(kUploadPicturePath).size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kUploadPicturePath)[0], "type"), "5");
    const auto save = service().sent(kSavePostPath)[0];
    EXPECT_EQ(ScriptedService::field(save, "type"), "1");
    EXPECT_EQ(ScriptedService::field(save, "urls"), "http://img/p1.jpg,http://img/p2.jpg");
    EXPECT_EQ(ScriptedService::field(save, "videoUrl"), "<none>");
    EXPECT_EQ(ScriptedService::field(save, "content"), "今天的手工课");
    EXPECT_EQ(ScriptedService::field(save, "classId"), "301");
    EXPECT_EQ(ScriptedService::field(save, "taskId"), "<none>");
    EXPECT_EQ(successes, 1);
    advance(kAnimationSeconds);
    EXPECT_FALSE(isShown(page));
    EXPECT_EQ(shownTip(), "") << "leaving hides every tip";
}

TEST_F(SendMessageViewControllerTest, FailedSaveKeepsTheDraftAndTheNextSendUsesTheStoredAddresses)
{
    service().reply(kUploadPicturePath, uploadedPicture(1));
    service().reply(kSavePostPath, R"({"result":false,"message":"发送失败，请重试"})");
    auto page = openPage<SendPhotoViewController>();
    addPictures(*page, 1);
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !service().sent(kSavePostPath).empty(); }, 10));
    settle();
    EXPECT_EQ(shownTip(), "发送失败，请重试");
    EXPECT_TRUE(isShown(page));
    EXPECT_EQ(page->urls(), "http://img/p1.jpg");
    EXPECT_EQ(page->mediaView()->mediaItems()->getItemsCount(), 1u);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(ScriptedService::field(service().sent(kSavePostPath)[0], "content"), "") << "no text is fine";

    // Edited text, same pictures: saved again without a new upload.
    ui::testing::typeText(*page->textView(), "补一句");
    service().unscript(kSavePostPath);
    service().reply(kSavePostPath, R"({"result":true,"message":"发表成功"})");
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return service().sent(kSavePostPath).size() == 2; }, 10));
    settle();
    EXPECT_EQ(service().sent(kUploadPicturePath).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kSavePostPath)[1], "content"), "补一句");
    EXPECT_EQ(successes, 1);
    advance(kAnimationSeconds);
}

TEST_F(SendMessageViewControllerTest, PicturesAddedAfterAFailedSaveAreUploadedAndSent)
{
    service().reply(kUploadPicturePath, uploadedPicture(1));
    service().reply(kUploadPicturePath, uploadedPicture(2));
    service().reply(kSavePostPath, R"({"result":false,"message":"发送失败，请重试"})");
    auto page = openPage<SendPhotoViewController>();
    addPictures(*page, 1);
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !service().sent(kSavePostPath).empty(); }, 10));
    settle();

    addPictures(*page, 1);
    service().unscript(kSavePostPath);
    service().reply(kSavePostPath, R"({"result":true,"message":"发表成功"})");
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return service().sent(kSavePostPath).size() == 2; }, 10));
    EXPECT_EQ(service().sent(kUploadPicturePath).size(), 2u);
    EXPECT_EQ(ScriptedService::field(service().sent(kSavePostPath)[1], "urls"), "http://img/p1.jpg,http://img/p2.jpg");
    settle();
    advance(kAnimationSeconds);
}

TEST_F(SendMessageViewControllerTest, ASecondSendWhileSavingIsIgnored)
{
    service().reply(kUploadPicturePath, uploadedPicture(1));
    auto page = openPage<SendPhotoViewController>();
    addPictures(*page, 1);
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !service().sent(kSavePostPath).empty(); }, 10));
    EXPECT_TRUE(page->isSending());
    tapSend(*page);
    settle();
    EXPECT_EQ(service().sent(kSavePostPath).size(), 1u);
    EXPECT_EQ(shownTip(), "发送中...");
    ASSERT_TRUE(service().answerLatest(kSavePostPath, DataResult::create()));
    settle();
    EXPECT_FALSE(page->isSending());
    advance(kAnimationSeconds);
}

TEST_F(SendMessageViewControllerTest, KeyboardLetsTheWholeFormScrollAboveIt)
{
    auto page = openPage<SendPhotoViewController>();
    const auto size = page->view()->bounds().size;
    page->onKeyboardWillShow(216);
    EXPECT_EQ(page->scrollView()->frame().size.height, size.height - 216);
    EXPECT_EQ(page->scrollView()->contentSize(), (ui::Size { size.width, page->contentArea()->frame().size.height }));
    page->onKeyboardWillHidden();
    EXPECT_EQ(page->scrollView()->frame().size.height, size.height);
    EXPECT_EQ(page->scrollView()->contentSize(), size);
}

TEST_F(SendMessageViewControllerTest, ADerivedPageGetsItsOwnSendAfterTheUpload)
{
    service().reply(kUploadPicturePath, uploadedPicture(7));
    auto page = openPage<FeedbackLikePage>();
    addPictures(*page, 1);
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !page->sent.empty(); }, 10));
    EXPECT_EQ(page->sent, (std::vector<std::string> { "http://img/p7.jpg" }));
    EXPECT_TRUE(service().sent(kSavePostPath).empty());
    advance(3);
}

// The cloud recorder as the test drives it.
class PostVideoRecorder : public media::ShortVideoRecorder {
public:
    std::shared_ptr<ui::ViewController> createRecordViewController(const Settings&) override
    {
        page = std::make_shared<ui::ViewController>();
        return page;
    }
    std::shared_ptr<ui::ViewController> page;
};

TEST_F(SendMessageViewControllerTest, VideoPageSendsTheOneAddressUnderVideoUrl)
{
    AppSettings::current().apiBase = "http://127.0.0.1:8123";
    services::PhotoAlbum::shared()->setFolder(root() + "/album");
    os::file::makeDirectories(root() + "/album");
    std::shared_ptr<PostVideoRecorder> recorder;
    media::ShortVideoRecorder::setFactory([&recorder] {
        recorder = std::make_shared<PostVideoRecorder>();
        return recorder;
    });
    service().reply(kSavePostPath, R"({"result":true,"message":"发表成功"})");
    auto page = openPage<SendVideoViewController>();
    EXPECT_EQ(page->type(), 2);
    EXPECT_EQ(page->mediaView()->maxCount(), 1);

    tapSend(*page);
    settle();
    EXPECT_EQ(shownTip(), "请添加视频");

    page->mediaView()->mediaCellOperate(0, 0);
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(recorder && recorder->page);
    ASSERT_TRUE(os::file::writeAtomically(root() + "/clip.mp4", "clip bytes"));
    ASSERT_TRUE(os::file::writeAtomically(root() + "/clip.png", *media_testing::photo(64, 48)->pngData()));
    recorder->finish(root() + "/clip.mp4", root() + "/clip.png");
    settle();
    advance(kAnimationSeconds);
    ui::testing::typeText(*page->textView(), "跳绳比赛");
    tapSend(*page);
    ASSERT_TRUE(waitFor([&] { return !service().sent(kSavePostPath).empty(); }, 10));
    const auto save = service().sent(kSavePostPath)[0];
    EXPECT_EQ(ScriptedService::field(save, "type"), "2");
    EXPECT_EQ(ScriptedService::field(save, "urls"), "<none>");
    EXPECT_EQ(ScriptedService::field(save, "videoUrl").rfind("http://127.0.0.1:8123/media/", 0), 0u);
    EXPECT_EQ(ScriptedService::field(save, "content"), "跳绳比赛");
    settle();
    advance(kAnimationSeconds);
}

} // namespace
