// The personal pages: the header loaded once per login, the menus and where
// their rows lead.
#include "teacher/pages/mine/MineViewController.h"
#include "teacher/pages/mine/NewMineViewController.h"
#include "teacher/pages/minecommon/MineListCell.h"
#include "teacher/pages/minecommon/MineTopUserInfoView.h"
#include "teacher/pages/setting/SettingViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/api/ApiPaths.h"
#include "shared/image/ImageMine.h"
#include "shared/pages/share/AppShareViewController.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/UserInfo.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

namespace uit = ui::testing;

// Builds a good reply. The setters take the value first and the key second, and an empty argument
// is still stored, so the header meets a field that is present but blank.
DataResultPtr userInfo(const std::string& nick, const std::string& head, const std::string& phone)
{
    auto reply = DataResult::create();
    reply->detailinfo()->setString(nick, "nickName");
    reply->detailinfo()->setString(head, "headImgUrl");
    reply->detailinfo()->setString(phone, "phone");
    return reply;
}

// Sets the error flag and a message and puts nothing into "detailinfo", so the header has no name,
// picture or phone to work with.
DataResultPtr failed()
{
    auto reply = DataResult::create();
    reply->setHasError(true);
    reply->setMessage("服务繁忙");
    return reply;
}

class PersonalPagesTest : public testing_support::PageTest {
protected:
    // Signing in here, before any test body runs, means that each page opens for a user already
    // logged in and sends its profile request at once.
    PersonalPagesTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        env().log().setLevel(os::Log::Level::Debug);
        // Only the text of each line is kept. The level is lowered to Debug first so that detailed
        // lines are collected too.
        env().log().setSink([this](auto, const std::string&, const std::string& line) { logged.push_back(line); });
    }

    // Gap rows become "-" and keep their place, so an index in the result is also the row number
    // that tapRow() takes.
    std::vector<std::string> titles(MinePageBase& page)
    {
        std::vector<std::string> out;
        auto rows = page.mineListView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            out.push_back(rows->getItem(i)->getBool("isSection") ? "-" : rows->getItem(i)->getString("title"));
        return out;
    }
    // Calls the selection handler directly, without a touch, and then lets the opening animation
    // finish so that the navigation stack can be read.
    void tapRow(MinePageBase& page, int row)
    {
        page.selectedIndexPath(*page.mineListView(), { 0, row });
        settle();
        advance(kAnimationSeconds);
    }
    bool loggedAbout(const std::string& page) const
    {
        for (auto& line : logged)
            if (line.find(page) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> logged;
};

TEST_F(PersonalPagesTest, SchoolModeMenuAndWhereItsRowsLead)
{
    auto page = open<NewMineViewController>();
    EXPECT_EQ(page->title(), "我");
    // The row numbers used further down are positions in this list, where 5, 8 and 10 are the
    // gaps. Adding or moving an entry shifts them.
    EXPECT_EQ(titles(*page),
        (std::vector<std::string> { "通讯录", "收藏", "我的课件", "意见反馈", "给好友分享Orvalis", "-",
            "喜欢我们？打分鼓励下吧", "我的积分", "-", "设置", "-" }));
    // The list builds its cells during layout, so without this call there might be none to find.
    page->mineListView()->layoutIfNeeded();
    auto cells = uit::findAll<MineListCell>(*page->mineListView());
    ASSERT_FALSE(cells.empty());
    EXPECT_TRUE(cells[0]->iconView()->image()) << "menu pictures are found";

    // Pairs a row of the menu above with the page it opens: row 9 is "设置", row 7 is "我的积分". The
    // order of the pairs does not matter, because the loop returns to the menu after each one.
    const struct {
        int row;
        const char* opens;
    } pages[] = {
        { 4, "AppShareViewController" },
        { 1, "WebpageViewController" },
        { 9, "SettingViewController" },
        { 2, "CoursewareDownorUploadViewController" },
        { 0, "AddressBookViewController" },
        { 3, "FeedbackViewController" },
        { 7, "MinePointViewController" },
    };
    for (const auto& p : pages) {
        tapRow(*page, p.row);
        auto top = navigation()->topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), p.opens) << p.row;
        navigation()->popToViewController(page.get(), false);
        advance(kAnimationSeconds);
    }

    // A row that does nothing opens no page to look at, so the log is the measure: the tap on gap
    // row 5 must not add a single line.
    const std::size_t before = logged.size();
    tapRow(*page, 5);
    EXPECT_EQ(logged.size(), before) << "a gap row does nothing";
}

TEST_F(PersonalPagesTest, HeaderShowsTheReplyOrTheDefaultLook)
{
    auto page = open<NewMineViewController>();
    // Opening the page sends this one request. It is left unanswered for now, so the checks below
    // see the loading state and the default name.
    ASSERT_EQ(service().sent(ApiPath::user::getUserInfo).size(), 1u);
    EXPECT_TRUE(page->isLoadingUserInfo());
    auto header = page->topView();
    EXPECT_EQ(header->nameLabel()->text(), "Orvalis用户");

    // The nickname decides the look. In the second case picture and phone are both given, yet the
    // empty name alone brings the default name and hides the phone, while the load still counts as
    // a success.
    const struct {
        DataResultPtr reply;
        const char* name;
        bool phoneShown;
        bool success;
    } cases[] = {
        { userInfo("王老师", "", "13800000002"), "王老师", true, true },
        { userInfo("", "https://img.quillmere.example/h.png", "13800000002"), "Orvalis用户", false, true },
        { userInfo("王老师", "   ", "13800000002"), "王老师", true, true },
        { failed(), "Orvalis用户", false, false },
    };
    for (const auto& c : cases) {
        // Forces a new request even when the last load was good, so each case has a request of its
        // own and answerLatest() answers that one.
        page->onUserProfileUpdate();
        service().answerLatest(ApiPath::user::getUserInfo, c.reply);
        settle();
        EXPECT_EQ(header->nameLabel()->text(), c.name);
        EXPECT_EQ(!header->phoneLabel()->isHidden(), c.phoneShown) << c.name;
        // The two cases that show a phone carry a picture address that is empty or only spaces, so
        // both must end at the default picture.
        if (c.phoneShown) {
            EXPECT_EQ(header->phoneLabel()->text(), "手机: 13800000002");
            EXPECT_EQ(header->headImageView()->image(), ImageMine::mine_mom_circle_headpic())
                << "spaces: the default picture";
        }
        EXPECT_EQ(page->userInfoLoadSuccess(), c.success);
    }
    EXPECT_FALSE(page->isLoadingUserInfo());

    // A failed load is tried again at the next appearance; a good one is not.
    const auto sent = service().sent(ApiPath::user::getUserInfo).size();
    // The last case of the loop was the failed one, so this appearance has to send a request.
    // After the good reply below, the second appearance sends none and the total stays at sent +
    // 1.
    page->viewWillAppear(false);
    EXPECT_EQ(service().sent(ApiPath::user::getUserInfo).size(), sent + 1);
    service().answerLatest(ApiPath::user::getUserInfo, userInfo("王老师", "", "13800000002"));
    settle();
    page->viewWillAppear(false);
    EXPECT_EQ(service().sent(ApiPath::user::getUserInfo).size(), sent + 1);
}

TEST_F(PersonalPagesTest, ASaveElsewhereReloadsAtTheNextAppearanceOnly)
{
    auto page = open<NewMineViewController>();
    service().answerLatest(ApiPath::user::getUserInfo, userInfo("王老师", "", "13800000002"));
    settle();
    const auto sent = service().sent(ApiPath::user::getUserInfo).size();
    env().notificationCenter().post("ReFreshPersonalDataView");
    // The notice only sets this flag. The request waits for the next appearance, which sends it
    // although the last load was good, and clears the flag.
    EXPECT_TRUE(page->needRefreshUserInfoData());
    EXPECT_EQ(service().sent(ApiPath::user::getUserInfo).size(), sent) << "nothing while away";
    page->viewWillAppear(false);
    EXPECT_FALSE(page->needRefreshUserInfoData());
    EXPECT_EQ(service().sent(ApiPath::user::getUserInfo).size(), sent + 1);

    // A reply of a stopped request is not shown.
    page->onUserProfileUpdate();
    ASSERT_EQ(service().sent(ApiPath::user::getUserInfo).size(), sent + 2);
    // The list of requests counts from 0, so index `sent` is the first one after the count was
    // taken: the one from the appearance, which onUserProfileUpdate() has since replaced.
    auto stale = service().sent(ApiPath::user::getUserInfo)[sent];
    testing_support::ScriptedService::answer(stale, userInfo("旧名字", "", "1"));
    EXPECT_NE(page->topView()->nameLabel()->text(), "旧名字");
}

TEST_F(PersonalPagesTest, ProviderModeMenuAndLogoutResetsTheHeader)
{
    auto page = open<MineViewController>();
    EXPECT_EQ(titles(*page),
        (std::vector<std::string> { "意见反馈", "给好友分享Orvalis", "喜欢我们？打分鼓励下吧", "-", "设置", "-" }));
    tapRow(*page, 1);
    EXPECT_EQ(navigation()->topViewController()->className(), "AppShareViewController");
    navigation()->popToViewController(page.get(), false);
    advance(kAnimationSeconds);

    // Every type but 0, 1 and 2 opens the provider settings.
    auto row = page->mineListView()->dataOfIndexPath({ 0, 0 });
    // The value comes first, so this stores 9 under "cellType" in the list's own record. Row 0,
    // the feedback entry until now, then takes the path for the remaining types.
    row->setInt(9, "cellType");
    tapRow(*page, 0);
    EXPECT_EQ(navigation()->topViewController()->className(), "SettingsViewController");
    navigation()->popToViewController(page.get(), false);
    advance(kAnimationSeconds);

    // Answers the request sent when the page opened. The header needs a real name first, or the
    // reset on logout could not be seen.
    service().answerLatest(ApiPath::user::getUserInfo, userInfo("陈老师", "", "13800000003"));
    settle();
    EXPECT_EQ(page->topView()->nameLabel()->text(), "陈老师");
    UserInfo::setUserLogout();
    settle();
    EXPECT_EQ(page->topView()->nameLabel()->text(), "Orvalis用户") << "reset at once on logout";
    EXPECT_FALSE(page->userInfoLoadSuccess());
}

} // namespace

namespace {

TEST_F(PersonalPagesTest, AHeaderTapOpensTheProfileInEitherMode)
{
    const struct {
        bool schoolMode;
        const char* opens;
    } cases[] = {
        { true, "PersonalDataViewController" },
        { false, "UserProfileViewController" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        // Both modes are held through the shared base class, so the steps after opening are the
        // same for the two.
        std::shared_ptr<MinePageBase> page;
        if (c.schoolMode)
            page = open<NewMineViewController>();
        else
            page = open<MineViewController>();
        service().answerLatest(ApiPath::user::getUserInfo, userInfo("王老师", "", "13800000002"));
        settle();
        // A finger low on the card (its top lies under the navigation bar), through real hit testing.
        auto card = page->topView()->card();
        // The point is the middle of the card's width, 5 above its lower edge: on a card of 300 by
        // 100 it would be (150, 95).
        ASSERT_TRUE(uit::tap(*card, ui::Point { card->bounds().size.width / 2, card->bounds().size.height - 5 }));
        settle();
        advance(kAnimationSeconds);
        auto top = navigation()->topViewController();
        // A profile may be presented over the page or pushed onto the stack. A presented page is
        // looked at first, and the top of the stack counts only when there is none.
        auto presented = top ? top->presentedViewController() : nullptr;
        const std::string shown = presented ? presented->className() : top->className();
        EXPECT_EQ(shown, c.opens);
        // Undoes either way of opening: a presented page is dismissed, then the stack goes back to
        // its root, so the second mode does not start on top of the first one's pages.
        if (presented)
            top->dismissViewController(false, {});
        navigation()->popToRootViewController(false);
        advance(kAnimationSeconds);
    }
}

} // namespace
