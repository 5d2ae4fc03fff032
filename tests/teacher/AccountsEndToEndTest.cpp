// The whole app against the stand-in over loopback: a new teacher registers
// with a phone and the code the stand-in texts to its log, chooses an
// identity, completes the profile and sets a password, lands signed in on
// the tab bar, sets a do-not-disturb period, changes the password in the
// settings, signs out and signs in with the new password.

#include "support/FormTesting.h"
#include "support/LaunchedAppTest.h"
#include "support/UiTesting.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabItem.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormPasswordCell.h"
#include "shared/form/cell/FormTitleTimeInputCell.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/common/ProviderDictViewController.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/mine/NewMineViewController.h"
#include "teacher/pages/minecommon/MineListCell.h"
#include "teacher/pages/password/ChangePasswordViewController.h"
#include "teacher/pages/register/ChooseIdentityViewController.h"
#include "teacher/pages/register/PerfectDataViewController.h"
#include "teacher/pages/register/SettingPassordViewController.h"
#include "teacher/pages/register/UserMyRegisterViewController.h"
#include "teacher/pages/root/AppHomeController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"
#include "teacher/pages/setting/ChooseTimeViewController.h"
#include "teacher/pages/setting/MessageNoDisturbViewController.h"
#include "teacher/pages/setting/SettingViewController.h"
#include "teacher/pages/setting/SettingsCellSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace ui::testing;

constexpr const char* kNewPhone = "13911112222";

// Adds typed page lookup and one complete registration to the launched-app fixture, which supplies
// launch(), standin(), waitFor() and frontAs() used here. launch() is left to the test, so a test
// calls it before the helpers.
class AccountsEndToEndTest : public testing_support::LaunchedAppTest {
protected:
    // The page the app opened last, as a T.
    template <class T> std::shared_ptr<T> recentAs() const
    {
        // The cast gives null when the newest page is of another class, so the same call serves
        // both as a lookup and as the condition of a wait.
        return std::dynamic_pointer_cast<T>(AppControllers::mostRecentController());
    }
    // Polls until the newest page is a T, then moves the clock on by the length of an animation,
    // so that the page has settled before the caller taps it through real hit testing. On a
    // timeout the failure is recorded and null comes back, which is why callers assert the result
    // before using it.
    template <class T> std::shared_ptr<T> waitForPage()
    {
        // Filled by the condition itself, so the page that ended the wait is the one returned.
        std::shared_ptr<T> page;
        // An EXPECT, because a fatal ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(waitFor([&] { return (page = recentAs<T>()) != nullptr; }));
        advance(kAnimationSeconds);
        return page;
    }

    // Registers an entrusted teacher from the login page: the number as
    // typed, the code the stand-in texted to `number`, the profile with a
    // head picture uploaded to the stand-in, the password "first123"; ends
    // on the tab bar.
    void registerEntrustedTeacher(const std::string& typed, const std::string& number)
    {
        ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
        // find matches the whole title and gives null when no button shows it, so the login page
        // has to be in front before this line.
        ASSERT_TRUE(tap(*find<ui::Button>(*frontAs<HomeLoginViewController>()->view(), "注册")));
        auto phonePage = waitForPage<UserMyRegisterViewController>();
        ASSERT_NE(phonePage, nullptr);
        fill(*phonePage->phoneField(), typed);
        ASSERT_TRUE(tap(*phonePage->codeButton()));
        ASSERT_TRUE(waitFor([&] { return standin().smsCodeForTesting(number).has_value(); }))
            << "the code goes to the number in its one form";
        fill(*phonePage->codeField(), *standin().smsCodeForTesting(number));
        ASSERT_TRUE(tap(*phonePage->registerButton()));

        // The identity: an entrusted teacher.
        auto identity = waitForPage<ChooseIdentityViewController>();
        ASSERT_NE(identity, nullptr);
        // Button 2 is the entrusted teacher; the institution tests press button 1. With this
        // identity the organisation's name is written straight into the form below, without the
        // picker.
        ASSERT_TRUE(tap(*identity->roleButton(2)));
        ASSERT_TRUE(tap(*identity->nextButton()));

        // The profile: a head picture uploaded to the stand-in, the name, the
        // organisation and its description.
        auto profile = waitForPage<PerfectDataViewController>();
        ASSERT_NE(profile, nullptr);
        auto section = profile->formView()->formSection();
        // The picture's row is found by its form key instead of by position, so reordering the
        // form's rows does not break the registration.
        for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i) {
            auto row = section->getItem(i);
            if (DataItemFormData::formKey(*row) != "headImgUrl")
                continue;
            // A blank canvas of 200 by 200 at scale 1 stands in for a chosen photo. Image and form
            // value are both put on the row before the page is told of the change, since that call
            // hands the page the row to work from.
            DataItemFormData::setCellImage(*row, ui::ImageCanvas::create({ 200, 200 }, 1, true)->image());
            DataItemFormData::setFormValue(*row, "200x200");
            profile->onCellImageChanged(row);
        }
        // setString takes the value first and the key second. The texts go into the form's data
        // directly, not through its cells.
        profile->formData()->setString(std::string("苏老师"), "nickName");
        profile->formData()->setString(std::string("青苗课后托管"), "providerName");
        profile->formData()->setString(std::string("小学生课后托管和作业辅导"), "desc");
        // The teacher waits for the picture to arrive before going on.
        ASSERT_TRUE(waitFor([&] { return !profile->headImageUrl().empty(); }));
        ASSERT_TRUE(tap(*profile->nextButton()));

        // The password: the account is made and the new teacher, who belongs
        // to no school yet, lands on the tab bar.
        auto passwordPage = waitForPage<SettingPassordViewController>();
        ASSERT_NE(passwordPage, nullptr);
        fill(*passwordPage->passwordField(), "first123");
        fill(*passwordPage->confirmField(), "first123");
        ASSERT_TRUE(tap(*passwordPage->confirmButton()));
        // A teacher without a school gets AppHomeController. Once the school has taken her on, the
        // last test waits for AppUserHomeController instead.
        ASSERT_TRUE(waitFor([&] { return frontAs<AppHomeController>() != nullptr; }));
    }
};

// A new institution teacher: the institution picker of the profile page
// lists the stand-in's institutions before the account exists (served to
// the checked phone's proof), the pick goes with the account, and the
// account is the phone's.
TEST_F(AccountsEndToEndTest, AnInstitutionTeacherPicksTheInstitutionAndRegisters)
{
    // Differs from the numbers of the other tests, so the code and the user record looked up by
    // phone belong to this registration.
    constexpr const char* kPhone = "13911113333";
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    ASSERT_TRUE(tap(*find<ui::Button>(*frontAs<HomeLoginViewController>()->view(), "注册")));
    auto phonePage = waitForPage<UserMyRegisterViewController>();
    ASSERT_NE(phonePage, nullptr);
    fill(*phonePage->phoneField(), kPhone);
    ASSERT_TRUE(tap(*phonePage->codeButton()));
    ASSERT_TRUE(waitFor([&] { return standin().smsCodeForTesting(kPhone).has_value(); }));
    fill(*phonePage->codeField(), *standin().smsCodeForTesting(kPhone));
    ASSERT_TRUE(tap(*phonePage->registerButton()));
    auto identity = waitForPage<ChooseIdentityViewController>();
    ASSERT_NE(identity, nullptr);
    ASSERT_TRUE(tap(*identity->roleButton(1)));
    ASSERT_TRUE(tap(*identity->nextButton()));

    auto profile = waitForPage<PerfectDataViewController>();
    ASSERT_NE(profile, nullptr);
    // Set before the picker opens, so that the check after the pick shows the form kept its
    // contents while another page was in front.
    profile->formData()->setString(std::string("林老师"), "nickName");
    auto section = profile->formView()->formSection();
    // Stays -1 when the form has no such row; the assertion after the loop stops the test before
    // -1 could become an index path.
    int providerRow = -1;
    for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i) {
        auto row = section->getItem(i);
        // Tested ahead of the `continue` below, which skips the rows that are not the picture's
        // and would otherwise pass over this one too.
        if (DataItemFormData::formKey(*row) == "providerName")
            providerRow = static_cast<int>(i);
        if (DataItemFormData::formKey(*row) != "headImgUrl")
            continue;
        // The head picture goes up before the account exists, with the proof.
        auto canvas = ui::ImageCanvas::create({ 200, 200 }, 1, true);
        DataItemFormData::setCellImage(*row, canvas->image());
        DataItemFormData::setFormValue(*row, "200x200");
        profile->onCellImageChanged(row);
    }
    ASSERT_TRUE(waitFor([&] { return !profile->headImageUrl().empty(); }));
    ASSERT_GE(providerRow, 0);
    // Calls the page's selection handler directly with the row's index path, so the row need not
    // be scrolled into view or hit by a tap.
    profile->selectedIndexPath(*profile->formView(), ui::IndexPath::forRow(providerRow, 0));
    auto picker = waitForPage<ProviderDictViewController>();
    ASSERT_NE(picker, nullptr);
    // The section's data may still be null while the list loads, so it is tested before its items
    // are counted. The list must also be showing, not merely filled.
    ASSERT_TRUE(waitFor([&] {
        auto rows = picker->listView()->dataOfSection(0);
        return !picker->listView()->isHidden() && rows && rows->listData()->getItemsCount() > 0;
    })) << "the institutions are listed";
    // Taken before the pick, while the picker is in front; its id is what the form and the
    // finished account are compared with below.
    auto institution = picker->listView()->dataOfIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(institution, nullptr);
    picker->selectedIndexPath(*picker->listView(), ui::IndexPath::forRow(0, 0));
    auto back = waitForPage<PerfectDataViewController>();
    // The very same page object must come back: a fresh profile page would have lost the nickname
    // and the uploaded picture.
    ASSERT_EQ(back, profile);
    EXPECT_EQ(profile->providerId(), institution->getString("id"));
    EXPECT_EQ(profile->formData()->getFormValue("nickName"), "林老师");
    ASSERT_TRUE(tap(*profile->nextButton()));

    auto passwordPage = waitForPage<SettingPassordViewController>();
    ASSERT_NE(passwordPage, nullptr);
    fill(*passwordPage->passwordField(), "first123");
    fill(*passwordPage->confirmField(), "first123");
    ASSERT_TRUE(tap(*passwordPage->confirmButton()));
    ASSERT_TRUE(waitFor([&] { return UserInfo::hasLogined(); }));
    auto users = standin().recordsForTesting("users");
    auto made = std::find_if(
        users.begin(), users.end(), [&](const DataItemPtr& u) { return u->getString("phone") == kPhone; });
    // Stops here when no user has this phone, since the iterator is dereferenced in the lines
    // below.
    ASSERT_NE(made, users.end());
    EXPECT_EQ((*made)->getString("providerId"), institution->getString("id"));
    EXPECT_EQ((*made)->getString("nickName"), "林老师");
    // The picture was uploaded before the account existed; the same address on the record shows
    // the upload was carried over to the account.
    EXPECT_EQ((*made)->getString("headImgUrl"), profile->headImageUrl());
}

// The proof runs out while the profile is filled in: the institution search
// is answered with the relogin reply, and as nobody is signed in, nothing is
// closed and what was typed stays.
TEST_F(AccountsEndToEndTest, AReloginReplyWhileRegisteringKeepsThePages)
{
    constexpr const char* kPhone = "13911114444";
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    ASSERT_TRUE(tap(*find<ui::Button>(*frontAs<HomeLoginViewController>()->view(), "注册")));
    auto phonePage = waitForPage<UserMyRegisterViewController>();
    ASSERT_NE(phonePage, nullptr);
    fill(*phonePage->phoneField(), kPhone);
    ASSERT_TRUE(tap(*phonePage->codeButton()));
    ASSERT_TRUE(waitFor([&] { return standin().smsCodeForTesting(kPhone).has_value(); }));
    fill(*phonePage->codeField(), *standin().smsCodeForTesting(kPhone));
    ASSERT_TRUE(tap(*phonePage->registerButton()));
    auto identity = waitForPage<ChooseIdentityViewController>();
    ASSERT_NE(identity, nullptr);
    ASSERT_TRUE(tap(*identity->roleButton(1)));
    ASSERT_TRUE(tap(*identity->nextButton()));
    auto profile = waitForPage<PerfectDataViewController>();
    ASSERT_NE(profile, nullptr);
    profile->formData()->setString(std::string("林老师"), "nickName");

    standin().advanceClockForTesting(std::chrono::minutes(31));
    auto section = profile->formView()->formSection();
    for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i)
        if (DataItemFormData::formKey(*section->getItem(i)) == "providerName")
            profile->selectedIndexPath(*profile->formView(), ui::IndexPath::forRow(static_cast<int>(i), 0));
    auto picker = waitForPage<ProviderDictViewController>();
    ASSERT_NE(picker, nullptr);
    // Either view showing means the search has been answered; the test does not depend on which of
    // the two the picker chooses for a relogin reply.
    ASSERT_TRUE(waitFor([&] { return !picker->eventLoadingView()->isHidden() || !picker->listView()->isHidden(); }));
    // The checks below are about something not happening, so time is given first for a late
    // closing of pages to show itself.
    advance(1);
    settle();
    EXPECT_EQ(recentAs<ProviderDictViewController>(), picker) << "the picker stays";
    EXPECT_EQ(frontAs<HomeLoginViewController>(), nullptr) << "not thrown back to the login page";
    picker->closeViewController(false);
    settle();
    // Compares the page object, not just its class: the registration goes on in the profile page
    // that was open before the reply.
    EXPECT_EQ(recentAs<PerfectDataViewController>(), profile);
    EXPECT_EQ(profile->formData()->getFormValue("nickName"), "林老师") << "what was typed stays";
}

// A number typed as people type it, the way the pages' phone fields take
// it: registered with a country code and blanks, it is one account, signed
// in to typed in full-width digits from an input method and with the
// international prefix and dashes.
TEST_F(AccountsEndToEndTest, ANumberTypedAsPeopleTypeItIsOneAccount)
{
    constexpr const char* kNumber = "13911116666";
    ASSERT_TRUE(launch());
    registerEntrustedTeacher("+86 139 1111 6666", kNumber);
    // A failed ASSERT inside the helper returns from the helper alone. Without this check the test
    // would carry on with no account made and no home page in front.
    if (HasFatalFailure())
        return;
    // Kept as a copy to compare with the id after each later sign-in; a different id would mean
    // that the spelling had led to another account.
    const std::string userId = UserInfo::userId();
    auto users = standin().recordsForTesting("users");
    // Counts instead of finding, so a second record under the same number fails the test too.
    EXPECT_EQ(std::count_if(
                  users.begin(), users.end(), [&](const DataItemPtr& u) { return u->getString("phone") == kNumber; }),
        1);

    // Both spellings must come down to 13911116666: the first by turning full-width digits into
    // plain ones and dropping the blanks, the second by dropping 0086, the blank and the dashes.
    for (const char* typed : { "１３９ １１１１ ６６６６", "0086 139-1111-6666" }) {
        SCOPED_TRACE(typed);
        // Signs out without going through the settings page: what is presented over the root page
        // is dismissed without animation, then the login is cleared, and the wait below lasts
        // until the login page is in front.
        delegate_->rootPage()->dismissViewController(false);
        UserInfo::setUserLogout();
        ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
        auto login = frontAs<HomeLoginViewController>();
        fill(*login->phoneField(), typed);
        fill(*login->passwordField(), "first123");
        ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
        ASSERT_TRUE(waitFor([&] { return frontAs<AppHomeController>() != nullptr; }));
        EXPECT_EQ(UserInfo::userId(), userId);
        EXPECT_EQ(UserInfo::userName(), kNumber) << "the login is kept in the number's one form";
    }
}

// Follows one account through its life in a single run, each part relying on the one before: the
// school's tab bar needs the join, the settings need that tab bar, and the last sign-in needs the
// changed password. The user id saved after registration ties the end to the beginning.
TEST_F(AccountsEndToEndTest, RegisterCompleteTheProfileSetQuietHoursChangeThePasswordAndSignInAgain)
{
    ASSERT_TRUE(launch());
    registerEntrustedTeacher(kNewPhone, kNewPhone);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_FALSE(UserInfo::hasSchoolId());
    EXPECT_EQ(UserInfo::nickName(), "苏老师");
    const std::string userId = UserInfo::userId();
    auto users = standin().recordsForTesting("users");
    auto made = std::find_if(
        users.begin(), users.end(), [&](const DataItemPtr& u) { return u->getString("phone") == kNewPhone; });
    ASSERT_NE(made, users.end());
    EXPECT_EQ((*made)->getString("userId"), userId);
    EXPECT_EQ((*made)->getString("providerName"), "青苗课后托管");
    EXPECT_FALSE((*made)->getString("headImgUrl").empty()) << "the uploaded head picture";
    // Registering signs the teacher in by itself, which accounts for the one session.
    EXPECT_EQ(standin().sessionCountForTesting(), 1u);

    // The school takes the teacher on; signed in again, she has the school's tab bar.
    ASSERT_TRUE(standin().joinSchoolForTesting(userId));
    delegate_->rootPage()->dismissViewController(false);
    UserInfo::setUserLogout();
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    {
        auto again = frontAs<HomeLoginViewController>();
        fill(*again->phoneField(), kNewPhone);
        fill(*again->passwordField(), "first123");
        ASSERT_TRUE(tap(*find<ui::Button>(*again->view(), "登录")));
    }
    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));
    EXPECT_TRUE(UserInfo::hasSchoolId());

    // The settings of the personal tab: change the password.
    auto bar = frontAs<AppUserHomeController>();
    ASSERT_TRUE(tap(*bar->tabBar()->tabs().back()));
    std::shared_ptr<NewMineViewController> mine;
    ASSERT_TRUE(
        waitFor([&] { return (mine = AppControllers::getViewController<NewMineViewController>()) != nullptr; }));
    advance(1);
    // find walks the views, not the list's data, so the list is laid out first to have its rows
    // present as cells. The settings list gets the same treatment below, again after returning to
    // it.
    mine->mineListView()->layoutIfNeeded();
    auto settingsRow = find<MineListCell>(
        *mine->mineListView(), [](MineListCell& cell) { return cell.titleLabel()->text() == "设置"; });
    ASSERT_TRUE(settingsRow);
    ASSERT_TRUE(tap(*settingsRow));
    auto settings = waitForPage<SettingViewController>();
    ASSERT_NE(settings, nullptr);
    settings->listView()->layoutIfNeeded();

    // A do-not-disturb period from noon to two: the stand-in keeps it and the
    // conversation's free-time windows follow.
    auto quietRow = find<SettingsListCell>(
        *settings->listView(), [](SettingsListCell& cell) { return cell.titleLabel()->text() == "消息免打扰"; });
    ASSERT_TRUE(quietRow);
    ASSERT_TRUE(tap(*quietRow));
    auto quiet = waitForPage<MessageNoDisturbViewController>();
    ASSERT_NE(quiet, nullptr);
    // The first load has to end before a period is added, so that the single item waited for later
    // is not confused with a load still under way.
    ASSERT_TRUE(waitFor([&] { return quiet->listView()->dataOfSection(0)->loadFinished(); }));
    ASSERT_TRUE(ui::testing::tapRightBar(*quiet));
    auto add = waitForPage<ChooseTimeViewController>();
    ASSERT_NE(add, nullptr);
    // Row 0 of the form holds the start and row 1 the end.
    testing_support::pickTime(*add->formView(), 0, "12:00");
    testing_support::pickTime(*add->formView(), 1, "14:00");
    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    ASSERT_TRUE(waitFor([&] { return recentAs<MessageNoDisturbViewController>() == quiet; }));
    // The page can be back in front before its list has been filled again, so the new period is
    // waited for separately.
    ASSERT_TRUE(waitFor([&] { return quiet->listView()->dataOfSection(0)->listData()->getItemsCount() == 1; }));
    auto period = quiet->listView()->dataOfSection(0)->listData()->getItem(0);
    EXPECT_EQ(period->getString("startTime"), "12:00") << "read back from the stand-in";
    EXPECT_EQ(period->getString("endTime"), "14:00");
    auto windows = Setting::sharedSetting()->freeTimes();
    ASSERT_TRUE(windows && windows->size() == 1);
    // The windows hold minutes since midnight as text: 12:00 is 12 * 60 = 720 and 14:00 is 14 * 60
    // = 840, while the period itself keeps the "12:00" form.
    EXPECT_EQ(windows->getItem(0)->getString("startTime"), "720");
    EXPECT_EQ(windows->getItem(0)->getString("endTime"), "840");
    quiet->navigationController()->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return recentAs<SettingViewController>() == settings; }));
    settings->listView()->layoutIfNeeded();
    auto changeRow = find<SettingsListCell>(
        *settings->listView(), [](SettingsListCell& cell) { return cell.titleLabel()->text() == "修改登录密码"; });
    ASSERT_TRUE(changeRow);
    ASSERT_TRUE(tap(*changeRow));
    auto change = waitForPage<ChangePasswordViewController>();
    ASSERT_NE(change, nullptr);
    change->formView()->layoutIfNeeded();
    auto cells = findAll<FormPasswordCell>(*change->formView());
    ASSERT_EQ(cells.size(), 3u);
    // findAll returns the cells in the order of the view tree, which need not be their order on
    // screen. Sorting by the top edge in shared coordinates puts the old password first, the new
    // one second and its repetition third, as the fills below assume.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a->convertPointTo({ 0, 0 }, nullptr).y < b->convertPointTo({ 0, 0 }, nullptr).y;
    });
    fill(*cells[0]->input(), "first123");
    fill(*cells[1]->input(), "second456");
    fill(*cells[2]->input(), "second456");
    ASSERT_TRUE(tap(*change->submitButton()));
    ASSERT_TRUE(waitFor([&] { return recentAs<SettingViewController>() != nullptr; }));
    EXPECT_EQ(UserInfo::userPass(), "second456");
    // Registration, the second sign-in and the password change have all taken place by now, yet
    // one session is left.
    EXPECT_EQ(standin().sessionCountForTesting(), 1u) << "the old token ended, the new one lives";

    // Sign out, then in with the new password.
    advance(1);
    ASSERT_TRUE(tap(*find<ui::Button>(*settings->view(), "退出登录")));
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    EXPECT_FALSE(UserInfo::hasLogined());
    auto login = frontAs<HomeLoginViewController>();
    fill(*login->phoneField(), kNewPhone);
    fill(*login->passwordField(), "first123");
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
    // The condition can't come true, so this simply lets the app run until the limit of 1 is
    // reached, giving the refused sign-in time to be answered. The result is false by design and
    // is not checked.
    waitFor([] { return false; }, 1);
    EXPECT_FALSE(UserInfo::hasLogined()) << "the old password no longer signs in";
    // fill replaces what the field holds, so just the password is entered anew; the phone number
    // is still there from the first attempt.
    fill(*login->passwordField(), "second456");
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));
    EXPECT_EQ(UserInfo::userId(), userId);
    advance(1);
}

} // namespace
