// The weekly plan and growth log entries: the plan's address, the class
// level reached by a single-school user, and the growth log's publish button.

#include "teacher/pages/weekplan/WeekPlanViewController.h"
#include "shared/pages/growth/LogPublishViewController.h"
#include "teacher/pages/log/GrowthRecordTabViewController.h"

#include "kit/app/AppUtil.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "shared/pages/childrenselector/MultiLayerCollectionView.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/UserInfo.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

namespace {

// Checks how the weekly plan's address is put together, and walks two pages from opening to the
// page a tap leads to. The fixture's constructor signs in a fixed user, and setSession then gives
// that user a school and a student, which the address takes from the session while the class comes
// as an argument. The plan's page test answers the school list before the class list and settles
// after each, so that the next request or pushed page exists before it is looked for.
class WeekPlanTest : public testing_support::PageTest {
protected:
    WeekPlanTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
    }

    static void setSession(const std::string& schoolId, const std::string& studentId)
    {
        auto user = DataItem::fromDictionary({ { "schoolId", schoolId }, { "studentId", studentId } });
        UserInfo::sharedUserInfo()->setUserItem(user);
    }

    // What follows the query in the address. It is built from the same calls at run time, so no
    // uuid or version is fixed in the test, and it is expected as it stands, without escaping.
    static std::string tail()
    {
        return "&productname=" + APP_PRODUCT_NAME() + "&partner=" + AppUtil::getPartnerInfo()
            + "&uuid=" + UUID::getUUID() + "&version=" + std::to_string(AppUtil::getVersionCode());
    }
};

TEST_F(WeekPlanTest, AddressKeepsKeyOrderAndEncodesEveryValue)
{
    AppSettings::current().weeklyPlanHost = "http://127.0.0.1:8090";
    struct Case {
        std::string schoolId, studentId, classId;
        std::string query;
    };
    // The cases cover plain ids, an empty student id that still keeps its key, a class id whose
    // own & and = must become %26 and %3D or it would add a second SchoolId, a space written as
    // %20 with 一班 as its six UTF-8 bytes, and slashes escaped while dots stay.
    for (const Case& c : {
             Case { "5", "7", "12", "SchoolId=5&studentId=7&classId=12" },
             Case { "3001", "", "301", "SchoolId=3001&studentId=&classId=301" },
             Case { "5", "7", "12&SchoolId=9", "SchoolId=5&studentId=7&classId=12%26SchoolId%3D9" },
             Case { "a b", "7#x", "一班", "SchoolId=a%20b&studentId=7%23x&classId=%E4%B8%80%E7%8F%AD" },
             Case { "5", "7/../8?", "12", "SchoolId=5&studentId=7%2F..%2F8%3F&classId=12" },
         }) {
        setSession(c.schoolId, c.studentId);
        // weeklyPlanUrl takes the class alone, so a session that did not take effect would
        // otherwise look like a fault in the address.
        ASSERT_EQ(UserInfo::schoolId(), c.schoolId);
        EXPECT_EQ(WeekPlanViewController::weeklyPlanUrl(c.classId),
            "http://127.0.0.1:8090/1/plan/getWeeklyPlanFtl.do?" + c.query + tail())
            << c.classId;
    }
}

TEST_F(WeekPlanTest, ASingleSchoolAndClassStillShowsTheClassAndATapOpensThePlan)
{
    setSession("5", "7");
    auto page = open<WeekPlanViewController>(true);
    EXPECT_EQ(page->title(), "周计划");
    ASSERT_TRUE(service().answerLatest("studentinfo/getSchoolList",
        DataResult::fromJSONString(R"({"result":true,"items":[{"id":"5","name":"实验小学"}]})")));
    // The class list can be answered below only once its request is open; settling lets the page
    // act on the school list first.
    settle();
    ASSERT_TRUE(service().answerLatest("studentinfo/getClassList",
        DataResult::fromJSONString(R"({"result":true,"items":[{"id":"12","name":"一年级(1)班"}]})")));
    settle();
    EXPECT_EQ(page->showLevel(), MultiLayerSelector::kLevelClass);

    auto grid = page->classCollectionView();
    grid->layoutIfNeeded();
    auto tile = grid->cellForItemAtIndexPath({ 0, 0 });
    ASSERT_TRUE(tile);
    ASSERT_TRUE(ui::testing::tap(*tile));
    settle();
    // The tapped page is read from the top of the stack after the push animation has had its time.
    advance(kAnimationSeconds);
    auto web = std::dynamic_pointer_cast<WebpageViewController>(navigation()->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "学生课表");
    EXPECT_EQ(page->showLevel(), MultiLayerSelector::kLevelClass);
}

TEST_F(WeekPlanTest, GrowthLogGoesOnToTheChildrenAndPublishesWithoutAChild)
{
    auto page = open<GrowthRecordTabViewController>(true);
    EXPECT_EQ(page->title(), "成长日志");
    EXPECT_NE(page->maxLevel(), 2);
    auto publish = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(publish && publish->customView());
    EXPECT_EQ(ui::testing::text(publish->customView().get()), "发布");
    ASSERT_TRUE(ui::testing::tap(*publish->customView()));
    settle();
    auto form = std::dynamic_pointer_cast<LogPublishViewController>(navigation()->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->studentIds(), "") << "published from the entry page, no child is chosen yet";
    navigation()->popToViewController(page.get(), false);
    settle();
}

} // namespace
