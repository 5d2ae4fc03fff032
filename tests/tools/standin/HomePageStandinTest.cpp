// The home page against the stand-in: the demo school's modules, adverts and
// news through the app's own transport and picture downloader.
#include "standin/StandinServer.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/UserInfo.h"
#include "shared/view/IndexNewsCell.h"
#include "shared/view/PhotoPageCell.h"
#include "shared/view/PhotoPageControlView.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"
#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexNewsView.h"
#include "teacher/pages/home/IndexUserInfoView.h"
#include "teacher/pages/home/IndexViewController.h"

#include <gtest/gtest.h>

namespace {

class HomePageStandinTest : public testing_support::EnvironmentTest {
protected:
    HomePageStandinTest()
    {
        StandinOptions options;
        server_ = std::make_unique<StandinServer>(options);
        auto error = server_->start();
        EXPECT_FALSE(error) << *error;
        AppSettings::current().apiBase = server_->baseUrl();
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 5;
    }

    // Signs the class teacher in and records the session as the login page does.
    bool signIn(const std::string& phone)
    {
        DataResultPtr reply;
        auto form = DataItem::fromDictionary({ { "phone", phone }, { "password", "qm123456" } });
        DataSilentLoader::postURL(
            "user/login", form->toUriString(), [&](const auto&, const DataResultPtr& result) { reply = result; });
        runUntil([&] { return reply != nullptr; }, 10);
        if (!reply || reply->hasError())
            return false;
        UserInfo::userId(reply->detailinfo()->getString("userId"));
        UserInfo::userToken(reply->detailinfo()->getString("userToken"));
        UserInfo::setUserInfo(reply->detailinfo());
        UserInfo::setUserLogined(true);
        return true;
    }

    std::unique_ptr<StandinServer> server_;
};

TEST_F(HomePageStandinTest, ClassTeacherSeesTheSchoolModulesAdvertsAndNews)
{
    ui::testing::useQtText();
    ASSERT_TRUE(signIn("13800000002"));

    auto window = ui::Window::create();
    auto page = BaseViewController::create<IndexViewController>();
    auto nav = ui::NavigationController::create(page);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ASSERT_TRUE(runUntil([&] { return page->lastLoadDataSuccess(); }, 10));

    EXPECT_EQ(page->userInfoView()->titleLabel().text(), "青禾实验小学");
    auto modules = page->gridView()->gridData();
    ASSERT_GT(modules->getItemsCount(), 4u);
    EXPECT_EQ(modules->getItem(0)->getString("value"), "晨检");
    EXPECT_GE(page->adView()->dataItems()->size(), 2u);
    page->newsListView()->layoutIfNeeded();
    EXPECT_FALSE(ui::testing::findAll<IndexNewsCell>(*page->newsListView()).empty());

    // Every module icon and advert comes from the service's pictures.
    window->layoutIfNeeded();
    auto loaded = [&] {
        for (auto& cell : ui::testing::findAll<IndexGridCell>(*page->gridView()))
            if (!cell->imageView().image() || cell->imageView().image() == ImageCommon::placeholder_circle()
                || cell->imageView().image() == ImageCommon::placeholder_circle_error())
                return false;
        for (auto& cell : ui::testing::findAll<PhotoPageCell>(*page->adView()))
            if (cell->imageView().image() == ImageCommon::placeholder_index())
                return false;
        return true;
    };
    EXPECT_TRUE(runUntil(loaded, 10));

    EXPECT_FALSE(ui::testing::renderPng(*window, "home_page").empty());

    // Scrolled to the news, the bar is the theme green.
    auto& scroll = *page->scrollView();
    scroll.setContentOffset({ 0, scroll.contentSize().height - scroll.frame().size.height });
    EXPECT_FALSE(page->navBackground()->isHidden());
    window->layoutIfNeeded();
    auto picturesShown = [&] {
        for (auto& tile : ui::testing::findAll<ui::ImageView>(*page->newsListView()))
            if (tile->image() == ImageCommon::placeholder_square())
                return false;
        return true;
    };
    EXPECT_TRUE(runUntil(picturesShown, 10));
    EXPECT_FALSE(ui::testing::renderPng(*window, "home_page_news").empty());
}

} // namespace
