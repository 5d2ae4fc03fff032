// The per-child check page: its countdown, the petals and reasons, failed
// submits kept in the outbox, and the child card.

#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckOutbox.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckCard.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/detail/dose/DoseViewController.h"
#include "teacher/pages/index/morningcheck/detail/dose/ShootMedicineViewController.h"
#include "teacher/pages/index/morningcheck/detail/medicine/MedicineListViewController.h"
#include "teacher/pages/index/morningcheck/view/MorningCheckResultView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/api/Apimornexamina.h"
#include "shared/view/ContactLittleList.h"
#include "shared/view/TwoTitleView.h"

#include "platform/ui/Window.h"
#include "support/CodeFrames.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kUpdate = "mornexamina/updateMornByHealth";

DataResultPtr signInReply(const std::string& extra = R"("signOutRuntime":5)")
{
    return DataResult::fromJSONString(R"({"result":true,"detailinfo":{"studentId":"5001","classId":"301",)"
                                      R"("studentName":"李小雨","className":"一年级(1)班","dateStr":"2026-12-14",)"
                                      R"("weekDay":"星期一","status":0,"healthTags":["花生过敏","","哮喘"],)"
                                      R"("contacts":[{"name":"李爸爸","phone":"139","userId":"20001"}],)"
        + extra + "}}");
}

class MorningCheckDetailTest : public testing_support::PageTest {
protected:
    MorningCheckDetailTest()
    {
        signIn(testing_support::demo::kNursePhone);
        camera = std::make_shared<media::FrameSourceCamera>(
            std::vector<ui::ImagePtr> { testing_support::frameWithCodes(640, 480, {}) }, 3600);
        media::Camera::setFactory([this] { return camera; });
    }
    ~MorningCheckDetailTest() override { media::Camera::setFactory({}); }

    // The check page opens over the gate scanner, as a scan there opens it.
    std::shared_ptr<MorningCheckDetailViewController> openPage(const DataResultPtr& reply = signInReply())
    {
        if (std::dynamic_pointer_cast<IndexViewController>(navigation()->topViewController()))
            openWith([] {
                return CheckViewController::showCheckViewControllerWithNavBar<MorningCheckViewController>(shownPage());
            });
        return openWith(
            [&] { return MorningCheckDetailViewController::openMorningCheckDetailViewController(shownPage(), reply); });
    }
    bool onScreen(const std::shared_ptr<ui::ViewController>& page)
    {
        const auto& stack = navigation()->viewControllers();
        return std::find(stack.begin(), stack.end(), page) != stack.end();
    }
    bool tapButton(const std::shared_ptr<ui::Button>& button)
    {
        const bool tapped = ui::testing::tap(*button);
        advance(1); // the fades
        return tapped;
    }
    int tally(const char* key) { return Apimornexamina::getStatistic(std::string("2026-12-14"))->getInt(key); }

    std::shared_ptr<media::FrameSourceCamera> camera;
};

TEST_F(MorningCheckDetailTest, TheCountdownRunsOutAndRecordsTheChildHealthy)
{
    service().reply(kUpdate, R"({"result":true})");
    auto page = openPage();
    EXPECT_EQ(page->labelText()->text(), "5s");
    EXPECT_EQ(page->twoTitle()->mainTitle(), "晨检概况");
    EXPECT_EQ(page->twoTitle()->subTitle(), "2026-12-14 星期一");
    for (const char* shown : { "4s", "3s", "2s", "1s" }) {
        advance(1);
        EXPECT_EQ(page->labelText()->text(), shown);
        EXPECT_TRUE(service().sent(kUpdate).empty());
    }
    advance(1);
    ASSERT_EQ(service().sent(kUpdate).size(), 1u);
    auto sent = service().sent(kUpdate)[0];
    EXPECT_EQ(field(sent, "status"), "1");
    EXPECT_EQ(field(sent, "remark"), "<none>");
    EXPECT_EQ(field(sent, "studentId"), "5001");
    EXPECT_EQ(field(sent, "classId"), "301");
    EXPECT_FALSE(page->isCounting());
    ASSERT_TRUE(waitFor([&] { return !onScreen(page); }, 2));
    EXPECT_EQ(tally("Good"), 1);
    EXPECT_TRUE(MorningCheckOutbox::shared()->pending().empty());
}

TEST_F(MorningCheckDetailTest, EachPetalAndReasonSendsItsStatusAndRemark)
{
    struct Case {
        bool observe;
        int reason; // 0 top, 1 bottom, 2 left, 3 right
        const char* status;
        const char* remark;
    };
    const Case cases[] = {
        { true, 0, "3", "心情不好" },
        { true, 1, "3", "其他原因" },
        { true, 2, "3", "清洁卫生" },
        { true, 3, "3", "大病初愈" },
        { false, 0, "4", "感冒症状严重" },
        { false, 1, "4", "其他原因" },
        { false, 2, "4", "疑似传染病源" },
        { false, 3, "4", "手足口疫严重" },
    };
    service().reply(kUpdate, R"({"result":true})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remark);
        service().clear();
        auto page = openPage();
        ASSERT_TRUE(tapButton(c.observe ? page->btnRemind() : page->btnReject()));
        EXPECT_FALSE(page->isCounting());
        EXPECT_TRUE(page->btnHeath()->isHidden());
        auto reason = page->reasonButton((c.observe ? 0 : 4) + c.reason);
        EXPECT_FALSE(reason->isHidden());
        EXPECT_EQ(reason->alpha(), 1);
        // The other group stays out of reach.
        EXPECT_TRUE(page->reasonButton((c.observe ? 4 : 0) + c.reason)->isHidden());
        advance(10);
        EXPECT_TRUE(service().sent(kUpdate).empty()) << "the countdown went on";
        ASSERT_TRUE(tapButton(reason));
        ASSERT_EQ(service().sent(kUpdate).size(), 1u);
        EXPECT_EQ(field(service().sent(kUpdate)[0], "status"), c.status);
        EXPECT_EQ(field(service().sent(kUpdate)[0], "remark"), c.remark);
        ASSERT_TRUE(waitFor([&] { return !onScreen(page); }, 2));
    }
    // One child, re-checked: the tally counts it once, under its last status.
    EXPECT_EQ(tally("Total"), 1);
    EXPECT_EQ(tally("Reject"), 1);
    EXPECT_EQ(tally("Remind"), 0);
}

TEST_F(MorningCheckDetailTest, TheCentreBringsThePetalsBackWithoutACountdown)
{
    service().reply(kUpdate, R"({"result":true})");
    auto page = openPage();
    ASSERT_TRUE(tapButton(page->btnRemind()));
    ASSERT_TRUE(ui::testing::tap(*page->centre()));
    advance(1);
    EXPECT_FALSE(page->btnHeath()->isHidden());
    EXPECT_EQ(page->btnHeath()->alpha(), 1);
    EXPECT_TRUE(page->reasonButton(0)->isHidden());
    EXPECT_FALSE(page->labelText()->superview());
    advance(10);
    EXPECT_TRUE(service().sent(kUpdate).empty());
    ASSERT_TRUE(tapButton(page->btnHeath()));
    ASSERT_EQ(service().sent(kUpdate).size(), 1u);
    EXPECT_EQ(field(service().sent(kUpdate)[0], "status"), "1");
}

TEST_F(MorningCheckDetailTest, LeavingStopsTheCountdownAndALateReplyStartsNothing)
{
    // Back before any choice: nothing is recorded, ever.
    auto page = openPage();
    page->closeViewController(false);
    settle();
    advance(10);
    EXPECT_TRUE(service().sent(kUpdate).empty());
    EXPECT_FALSE(page->isCounting());

    // A choice, then back while the request is out: the reply moves nothing.
    page = openPage();
    ASSERT_TRUE(tapButton(page->btnHeath()));
    ASSERT_EQ(service().sent(kUpdate).size(), 1u);
    page->closeViewController(false);
    settle();
    ASSERT_TRUE(service().answerLatest(kUpdate, DataResult::fromJSONString(R"({"result":false,"message":"超时"})")));
    settle();
    advance(10);
    EXPECT_FALSE(page->isCounting());
    EXPECT_EQ(service().sent(kUpdate).size(), 1u);
    EXPECT_FALSE(onScreen(page));
    // The check the service refused is still kept.
    ASSERT_EQ(MorningCheckOutbox::shared()->pending().size(), 1u);
    EXPECT_EQ(MorningCheckOutbox::shared()->pending()[0].lastError, "超时");
}

TEST_F(MorningCheckDetailTest, AFailedSubmitKeepsTheCheckAndCanBeSentAgainWithoutASecondTally)
{
    service().reply(kUpdate, R"({"result":false,"hasError":true,"message":"服务器繁忙"})");
    auto page = openPage();
    ASSERT_TRUE(tapButton(page->btnReject()));
    ASSERT_TRUE(tapButton(page->reasonButton(6)));
    EXPECT_TRUE(onScreen(page));
    EXPECT_FALSE(page->isSending());
    EXPECT_EQ(testing_support::shownTip(), "服务器繁忙，晨检记录已保留，请重新提交");
    ASSERT_EQ(MorningCheckOutbox::shared()->pending().size(), 1u);
    EXPECT_EQ(MorningCheckOutbox::shared()->pending()[0].remark, std::optional<std::string>("疑似传染病源"));
    EXPECT_EQ(tally("Total"), 1); // counted when it left, whatever the reply
    // The petals are back for another try.
    EXPECT_FALSE(page->btnReject()->isHidden());

    service().unscript(kUpdate);
    service().reply(kUpdate, R"({"result":true})");
    ASSERT_TRUE(tapButton(page->btnReject()));
    ASSERT_TRUE(tapButton(page->reasonButton(6)));
    ASSERT_TRUE(waitFor([&] { return !onScreen(page); }, 2));
    EXPECT_EQ(service().sent(kUpdate).size(), 2u);
    EXPECT_TRUE(MorningCheckOutbox::shared()->pending().empty());
    EXPECT_EQ(tally("Total"), 1);
    EXPECT_EQ(tally("Reject"), 1);
}

TEST_F(MorningCheckDetailTest, ATapWhileSendingSendsNothingMore)
{
    auto page = openPage();
    ASSERT_TRUE(tapButton(page->btnHeath()));
    page->onHealth();
    page->updateStatus(3, std::string("心情不好"));
    EXPECT_EQ(service().sent(kUpdate).size(), 1u);
}

// The entrust list's decisions when the service refuses them: an acceptance
// stays silent, a refusal shows the service's word; the page stays either way,
// and a second tap while one is in flight sends nothing more.
TEST_F(MorningCheckDetailTest, TheEntrustListsFailedDecisionsLeaveThePageOpen)
{
    const std::pair<const char*, const char*> cases[] = { { "接受委托", "" }, { "拒收劝回", "服务器繁忙" } };
    for (const auto& [title, tip] : cases) {
        SCOPED_TRACE(title);
        Tips::hiddenAllTips();
        auto scanner = openWith([] {
            return CheckViewController::showCheckViewControllerWithNavBar<MorningCheckViewController>(shownPage());
        });
        auto record = signInReply()->detailinfo();
        auto page = openWith(
            [&] { return MedicineListViewController::showDMedicineListViewController(shownPage(), record, false); });
        ASSERT_TRUE(page);
        const auto before = service().sent(kUpdate).size();
        auto button = ui::testing::find<ui::Button>(*page->buttonView(), title);
        ASSERT_TRUE(ui::testing::tap(*button));
        ASSERT_TRUE(ui::testing::tap(*button));
        settle();
        EXPECT_EQ(service().sent(kUpdate).size(), before + 1);
        ASSERT_TRUE(service().answerLatest(
            kUpdate, DataResult::fromJSONString(R"({"result":false,"hasError":true,"message":"服务器繁忙"})")));
        settle();
        EXPECT_EQ(testing_support::shownTip(), tip);
        EXPECT_EQ(navigation()->topViewController(), page);
        page->closeViewController(false);
        scanner->closeViewController(false);
        settle();
    }
}

// A medicine record the service did not keep is not handed to the dose page,
// which would otherwise confirm the dose without its photos stored.
TEST_F(MorningCheckDetailTest, AMedicineRecordTheServiceRefusedIsNotHandedOn)
{
    struct Receiver : ShootMedicineDelegate {
        void onShootMedicine(const DataItemArrayPtr&) override { ++handed; }
        int handed = 0;
    };
    auto receiver = std::make_shared<Receiver>();
    service().reply("mornexamina/saveMedRecordByHealth", R"({"result":false,"hasError":true,"message":"保存失败了"})");
    auto record = signInReply()->detailinfo();
    auto shoot
        = openWith([&] { return ShootMedicineViewController::showShootMedicine(shownPage(), receiver, record); });
    auto photo = DataItem::create();
    photo->setString("http://127.0.0.1/m1.jpg", "imgUrl");
    shoot->items()->addObject(photo);
    shoot->onOK();
    settle();
    ASSERT_EQ(service().sent("mornexamina/saveMedRecordByHealth").size(), 1u);
    EXPECT_EQ(receiver->handed, 0);
    EXPECT_EQ(testing_support::shownTip(), "保存失败了");
    EXPECT_EQ(navigation()->topViewController(), shoot);
    // A record the service keeps is handed on: MedicinePagesTest.ShotsAreUploadedSavedAndHandedToTheDosePage.
}

TEST_F(MorningCheckDetailTest, ACountThatDoesNotStartAboveZeroWaitsForTheWorker)
{
    for (const char* extra : { R"("signOutRuntime":0)", R"("signOutRuntime":-3)", R"("x":1)" }) {
        SCOPED_TRACE(extra);
        auto page = openPage(signInReply(extra));
        EXPECT_FALSE(page->isCounting());
        advance(10);
        EXPECT_TRUE(service().sent(kUpdate).empty());
        page->closeViewController(false);
        settle();
    }
}

TEST_F(MorningCheckDetailTest, TheCardShowsTheChildNotesAndContacts)
{
    auto page = openPage();
    auto card = page->checkCard();
    EXPECT_EQ(card->name()->text(), "李小雨");
    EXPECT_EQ(card->topInfo()->text(), "一年级(1)班");
    EXPECT_EQ(card->healthLabel()->text(), "花生过敏 哮喘");
    EXPECT_TRUE(ui::testing::find<ui::Label>(*card->contactList(), "李爸爸"));

    auto bare = DataResult::fromJSONString(
        R"({"result":true,"detailinfo":{"studentName":"","teachers":[{"realName":"王思雨","userId":"10002"}]}})");
    page = openPage(bare);
    EXPECT_EQ(page->checkCard()->name()->text(), "未知名");
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->checkCard()->contactList(), "王思雨"));
}

TEST_F(MorningCheckDetailTest, NothingOpensOverTheSchoolHomePage)
{
    ASSERT_TRUE(std::dynamic_pointer_cast<IndexViewController>(navigation()->topViewController()));
    EXPECT_FALSE(MorningCheckDetailViewController::openMorningCheckDetailViewController(shownPage(), signInReply()));
}

} // namespace
