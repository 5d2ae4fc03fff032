// The school-mode settings page: its rows by login state, clearing the caches
// and logging out to the login page.
#include "teacher/pages/mine/aboutus/AboutUsViewController.h"
#include "teacher/pages/setting/MessageNoDisturbViewController.h"
#include "teacher/pages/setting/SettingViewController.h"
#include "teacher/pages/setting/SettingsCellSelector.h"

#include "kit/category/NSString+Formatting.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/external/WebImageManager.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/Button.h"
#include "shared/api/ApiPaths.h"
#include "shared/util/UserInfo.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "../ShellPageTest.h"
#include "support/TipsTesting.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace uit = ui::testing;
using testing_support::shownTip;

std::vector<std::string> rowTitles(SettingViewController& page)
{
    std::vector<std::string> out;
    auto rows = page.listView()->dataOfSection(0)->listData();
    for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
        auto row = rows->getItem(i);
        out.push_back(row->getBool("isSection") ? "-" : row->getString("cellTitle"));
    }
    return out;
}

DataItemPtr row(SettingViewController& page, const std::string& title)
{
    auto rows = page.listView()->dataOfSection(0)->listData();
    for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
        if (rows->getItem(i)->getString("cellTitle") == title)
            return rows->getItem(i);
    return nullptr;
}

int rowIndex(SettingViewController& page, const std::string& title)
{
    auto rows = page.listView()->dataOfSection(0)->listData();
    for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
        if (rows->getItem(i)->getString("cellTitle") == title)
            return int(i);
    return -1;
}

void putFile(const std::string& path, std::size_t bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(os::file::writeAtomically(path, std::string(bytes, 'x')));
}

bool folderEmpty(const std::string& folder)
{
    std::error_code error;
    return !std::filesystem::exists(folder, error) || std::filesystem::is_empty(folder, error);
}

class SettingPageTest : public testing_support::ShellPageTest { };

TEST_F(SettingPageTest, RowsFollowTheLoginState)
{
    signIn();
    auto page = open<SettingViewController>(true);
    EXPECT_EQ(page->title(), "设置");
    EXPECT_EQ(rowTitles(*page),
        (std::vector<std::string> { "-", "消息免打扰", "修改登录密码", "-", "清除缓存", "当前版本", "关于我们" }));
    EXPECT_EQ(row(*page, "当前版本")->getString("cellValue"), "V-" + AppSettings::current().versionName);
    ASSERT_TRUE(page->bottomView());
    EXPECT_TRUE(uit::find<ui::Button>(*page->bottomView(), "退出登录"));

    UserInfo::setUserLogout();
    settle();
    auto out = open<SettingViewController>(true);
    EXPECT_EQ(rowTitles(*out), (std::vector<std::string> { "-", "消息免打扰", "清除缓存", "当前版本", "关于我们" }));
    EXPECT_FALSE(out->bottomView()) << "no logout button when logged out";

    // The version row does nothing.
    const std::size_t stack = navigation()->viewControllers().size();
    out->selectedIndexPath(*out->listView(), { 0, rowIndex(*out, "当前版本") });
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->viewControllers().size(), stack);
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
}

TEST_F(SettingPageTest, CacheSizeShowsAsFileSizeTextAndClearingEmptiesTheCaches)
{
    EXPECT_EQ(NSStringFormatting::fromFileSize(1536), "1.50 KB");
    signIn();
    auto pictures = WebImageManager::sharedManager()->cacheFolder();
    putFile(pictures + "/a.png", 1024);
    // The voice clips and short videos are caches too: the page sizes and clears them.
    const std::string documents = env().paths().documents();
    putFile(documents + "/voice/v.mp3", 300);
    putFile(documents + "/LV/c.mp4", 212);
    auto page = open<SettingViewController>(true);
    EXPECT_GE(SettingViewController::cacheSize(), 1024 + 300 + 212);
    EXPECT_EQ(row(*page, "清除缓存")->getString("cellValue"),
        NSStringFormatting::fromFileSize(SettingViewController::cacheSize()));

    // Cancelling the confirmation changes nothing.
    page->selectedIndexPath(*page->listView(), { 0, rowIndex(*page, "清除缓存") });
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*confirm->alertWindow(), LibStrings::get_common_text_cancel())));
    advance(1);
    EXPECT_FALSE(folderEmpty(pictures));

    page->selectedIndexPath(*page->listView(), { 0, rowIndex(*page, "清除缓存") });
    confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*confirm->alertWindow(), LibStrings::get_common_text_ok())));
    EXPECT_EQ(shownTip(), "处理中...");
    EXPECT_FALSE(folderEmpty(pictures)) << "the clearing waits 0.05 s";
    advance(0.05);
    EXPECT_EQ(shownTip(), "缓存已清空");
    EXPECT_TRUE(folderEmpty(pictures));
    EXPECT_TRUE(folderEmpty(documents + "/voice"));
    EXPECT_TRUE(folderEmpty(documents + "/LV"));
    EXPECT_EQ(SettingViewController::cacheSize(), 0);
    EXPECT_EQ(row(*page, "清除缓存")->getString("cellValue"), "");
    EXPECT_TRUE(UserInfo::hasLogined()) << "the session stays";
}

TEST_F(SettingPageTest, LogoutSendsTheLivePairThenTheLoginPageShows)
{
    storeLogin("12");
    auto root = startRoot();
    auto bar = std::dynamic_pointer_cast<AppUserHomeController>(root->presentedViewController());
    ASSERT_TRUE(bar);
    auto page = BaseViewController::showBaseViewControllerWithNavBar<SettingViewController>(shownPage());
    advance(1);
    ASSERT_TRUE(page->bottomView());
    service().clear();
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*page->bottomView(), "退出登录")));
    advance(1);
    auto sent = service().sent(ApiPath::user::logout);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(service().field(sent[0], "userId"), "7");
    EXPECT_EQ(service().field(sent[0], "userToken"), "tok");
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_NE(root->presentedViewController(), bar) << "the tab bar is gone";
    EXPECT_NE(presentedPage<HomeLoginViewController>(*root), nullptr);
}

} // namespace

namespace {

TEST_F(SettingPageTest, AboutAndDoNotDisturbRowsOpenTheirPages)
{
    signIn();
    auto page = open<SettingViewController>(true);
    page->selectedIndexPath(*page->listView(), { 0, rowIndex(*page, "关于我们") });
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<AboutUsViewController>(navigation()->topViewController()));
    navigation()->popToViewController(page.get(), false);
    advance(kAnimationSeconds);

    page->selectedIndexPath(*page->listView(), { 0, rowIndex(*page, "消息免打扰") });
    settle();
    advance(kAnimationSeconds);
    auto periods = std::dynamic_pointer_cast<MessageNoDisturbViewController>(navigation()->topViewController());
    ASSERT_TRUE(periods);
    EXPECT_TRUE(periods->showNavBar());
}

} // namespace
