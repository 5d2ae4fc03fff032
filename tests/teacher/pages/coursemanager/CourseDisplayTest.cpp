// The course preview: the sections built once from the course's detail, the
// bands left out without rows, texts falling back to "-", the picture viewer
// and a retry after a failed load.

#include "teacher/pages/coursemanager/coursedisplay/CourseDisplayView.h"
#include "teacher/pages/coursemanager/coursedisplay/CourseDisplayViewController.h"
#include "teacher/pages/coursemanager/coursedisplay/CourseDisplayViewDelegate.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "shared/util/UserInfo.h"
#include "shared/view/PhotoPageControlView.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "kit/tips/Tips.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;

constexpr const char* kDisplayCourseInfo = "course/getCourseInfo";

std::string displayCourseJson(const std::string& desc, const std::string& others, const std::string& comments)
{
    return R"({"result":true,"detailinfo":{"title":"少儿创意美术（周末班）","address":"上海市浦东新区青桐路88号2楼",
        "priceStr":"¥1280","courseDesc":")"
        + desc + R"(","providerName":"童画美术工作室",
        "pic":[{"imgUrl":"http://127.0.0.1:9/img/a.png"},{"imgUrl":"http://127.0.0.1:9/img/b.png"}],
        "otherCourse":)"
        + others + R"(},"items":)" + comments + "}";
}

constexpr const char* kDisplayOthers = R"([{"id":"6505","title":"幼儿手工黏土","priceStr":"¥680"}])";
constexpr const char* kDisplayComments
    = R"([{"headImgUrl":"","nickName":"李妈妈","createDate":"2026-12-08 20:15","content":"老师很耐心。"}])";

class DisplayHost : public CourseDisplayViewDelegate {
public:
    void onFinishedData(CourseDisplayView&, const DataResultPtr& data) override
    {
        ++finished;
        last = data;
    }
    int finished = 0;
    DataResultPtr last;
};

class CourseDisplayTest : public testing_support::PageTest {
protected:
    CourseDisplayTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10005");
        UserInfo::sharedUserInfo()->setUserToken("token-5");
        host = std::make_shared<DisplayHost>();
    }

    std::shared_ptr<CourseDisplayView> show(const std::string& reply)
    {
        service().unscript(kDisplayCourseInfo);
        service().reply(kDisplayCourseInfo, reply);
        auto view = CourseDisplayView::createWithCourseId("6501", { 0, 0, 375, 603 }, host);
        settle();
        return view;
    }

    std::shared_ptr<DisplayHost> host;
};

TEST_F(CourseDisplayTest, PageLoadsTheCourseByItsId)
{
    service().unscript(kDisplayCourseInfo);
    service().reply(kDisplayCourseInfo, displayCourseJson("小班教学。", kDisplayOthers, kDisplayComments));
    auto page = openWith([] { return CourseDisplayViewController::openCourse(shownPage(), "6501"); });
    settle();
    EXPECT_EQ(page->title(), "课程预览");
    auto sent = service().sent(kDisplayCourseInfo);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "6501");
    ASSERT_TRUE(page->courseView());
    EXPECT_TRUE(page->courseView()->eventLoadingView()->isHidden());
    for (const char* shown : { "少儿创意美术（周末班）", "¥1280", "课程介绍", "小班教学。", "童画美术工作室",
             "其他课程", "幼儿手工黏土", "课程评论", "老师很耐心。" })
        EXPECT_TRUE(ui::testing::find<ui::Label>(*page->courseView(), shown)) << shown;
    // The bands stack 10 apart and the content ends 10 below the last.
    auto& v = *page->courseView();
    EXPECT_DOUBLE_EQ(v.courseNameBackground()->frame().origin.y, v.courseImages()->frame().maxY());
    EXPECT_DOUBLE_EQ(v.courseDescBackground()->frame().origin.y, v.courseNameBackground()->frame().maxY() + 10);
    EXPECT_DOUBLE_EQ(v.courseRelatedBackground()->frame().origin.y, v.courseProviderBackground()->frame().maxY() + 10);
    EXPECT_DOUBLE_EQ(v.courseCommentBackground()->frame().origin.y, v.courseRelatedBackground()->frame().maxY() + 10);
    EXPECT_DOUBLE_EQ(v.contentSize().height, v.courseCommentBackground()->frame().maxY() + 10);
}

TEST_F(CourseDisplayTest, BandsWithoutRowsAreLeftOut)
{
    struct Case {
        std::string others;
        std::string comments;
        bool related;
        bool commentBand;
    };
    for (const Case& c : { Case { "[]", "[]", false, false }, Case { "[]", kDisplayComments, false, true } }) {
        auto view = show(displayCourseJson("", c.others, c.comments));
        EXPECT_EQ(bool(view->courseRelatedBackground()), c.related);
        EXPECT_EQ(bool(view->courseCommentBackground()), c.commentBand);
        const double provider = view->courseProviderBackground()->frame().maxY();
        if (c.commentBand) {
            EXPECT_DOUBLE_EQ(view->courseCommentBackground()->frame().origin.y, provider + 10);
            EXPECT_DOUBLE_EQ(view->contentSize().height, view->courseCommentBackground()->frame().maxY() + 10);
        } else {
            EXPECT_DOUBLE_EQ(view->contentSize().height, provider + 10);
        }
        // An empty description shows "-" under its heading.
        EXPECT_TRUE(ui::testing::find<ui::Label>(*view->courseDescBackground(), "-"));
    }
    EXPECT_EQ(host->finished, 2);
}

TEST_F(CourseDisplayTest, AFailedLoadRetriesAndBuildsOnce)
{
    service().reply(kDisplayCourseInfo,
        DataResult::fromJSONString(R"({"result":false,"hasError":true,"status":-1,"message":"课程不存在"})"));
    auto view = CourseDisplayView::createWithCourseId("6501", { 0, 0, 375, 603 }, host);
    settle();
    EXPECT_FALSE(view->courseImages());
    EXPECT_EQ(view->eventLoadingView()->errorLabel()->text(), "课程不存在");
    EXPECT_EQ(host->finished, 0);

    service().unscript(kDisplayCourseInfo);

    service().reply(kDisplayCourseInfo, displayCourseJson("小班教学。", kDisplayOthers, "[]"));
    view->reloadByEventLoadingView(*view->eventLoadingView());
    settle();
    ASSERT_TRUE(view->courseImages());
    EXPECT_TRUE(view->eventLoadingView()->isHidden());
    EXPECT_EQ(host->finished, 1);
    EXPECT_EQ(host->last, view->courseData());

    // A later load changes nothing on screen and tells nobody.
    auto banner = view->courseImages();
    view->loadCourseData();
    settle();
    EXPECT_EQ(view->courseImages(), banner);
    EXPECT_EQ(host->finished, 1);
}

TEST_F(CourseDisplayTest, TappingAPictureOpensTheViewerThere)
{
    navigation();
    auto view = show(displayCourseJson("小班教学。", "[]", "[]"));
    // The course stands on the page the user sees, which the viewer opens over.
    shownPage()->view()->addSubview(view);
    ASSERT_EQ(view->courseImages()->dataItems()->size(), 2u);
    view->onTapPageControlView(*view->courseImages(), 1, view->courseImages()->dataItems()->getItem(1));
    settle();
    auto viewer = std::dynamic_pointer_cast<BigPhotoViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentImageIndex(), 1);
    viewer->closeViewController();
    settle();
    advance(kAnimationSeconds);
}

} // namespace
