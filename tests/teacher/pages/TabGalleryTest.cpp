// Pictures of the messages and campus tabs filled by the stand-in service,
// for people to look at (build/dev/test-output/message_tab.png and campus_tab.png).

#include "standin/StandinServer.h"

#include "teacher/pages/dynamic/DynamicViewController.h"
#include "teacher/pages/message/MessageListCell.h"
#include "teacher/pages/message/MessageViewController.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "shared/image/ImageMine.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

class TabGalleryTest : public testing_support::EnvironmentTest {
protected:
    TabGalleryTest()
    {
        ui::testing::useQtText();
        auto error = server_->start();
        EXPECT_FALSE(error) << *error;
        AppSettings::current().apiBase = server_->baseUrl();
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 5;
    }

    // Signs in as the class teacher 王老师 through the app's own transport.
    bool signIn()
    {
        DataResultPtr reply;
        auto form = DataItem::fromDictionary({ { "phone", "13800000002" }, { "password", "qm123456" } });
        DataSilentLoader::postURL(
            "user/login", form->toUriString(), [&](const auto&, const DataResultPtr& result) { reply = result; });
        if (!runUntil([&] { return reply != nullptr; }, 10) || reply->hasError())
            return false;
        auto user = reply->detailinfo();
        UserInfo::sharedUserInfo()->setUserId(user->getString("userId"));
        UserInfo::sharedUserInfo()->setUserToken(user->getString("userToken"));
        UserInfo::sharedUserInfo()->setUserItem(user);
        UserInfo::sharedUserInfo()->setLogined(true);
        return true;
    }

    // The page in a green-barred navigation stack, as the tab bars show it.
    void show(const std::shared_ptr<ui::ViewController>& page)
    {
        auto nav = ui::NavigationController::create(page);
        nav->navigationBar().setTranslucent(false);
        nav->navigationBar().setBarTintColor(Setting::themeColor());
        nav->navigationBar().setTitleTextAttributes({ std::nullopt, ui::Color::white() });
        nav->setNavigationBarHidden(false);
        window_->setRootViewController(nav);
        window_->makeKeyAndVisible();
        advance(0.5);
    }

    static bool loaded(const std::shared_ptr<ListView>& list)
    {
        auto section = list ? list->dataOfSection(0) : nullptr;
        return section && section->sectionStatus() == SectionDataStatusLoaded
            && section->listData()->getItemsCount() > 0;
    }

    std::unique_ptr<StandinServer> server_ = std::make_unique<StandinServer>(StandinOptions());
    std::shared_ptr<ui::Window> window_ = ui::Window::create();
};

TEST_F(TabGalleryTest, MessageTab)
{
    ASSERT_TRUE(signIn());
    auto page = BaseViewController::create<MessageViewController>();
    show(page);
    ASSERT_TRUE(runUntil([&] { return loaded(page->listView()); }, 10));
    page->listView()->layoutIfNeeded();

    // Every row's picture arrives from the service in place of the default one.
    auto placeholder = ImageMine::mine_baby_square_headpic_default();
    auto picturesArrived = [&] {
        advance(0.05);
        auto cells = ui::testing::findAll<MessageListCell>(*page->listView());
        if (cells.empty())
            return false;
        for (auto& cell : cells) {
            auto image = cell->headImageView()->image();
            if (!image || image == placeholder)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(runUntil(picturesArrived, 15));
    advance(0.5);
    EXPECT_FALSE(ui::testing::renderPng(*window_, "message_tab").empty());
}

TEST_F(TabGalleryTest, CampusTab)
{
    ASSERT_TRUE(signIn());
    auto page = BaseViewController::create<DynamicViewController>();
    show(page);
    ASSERT_TRUE(runUntil([&] { return loaded(page->dynamicListView()); }, 10));
    advance(0.5);
    EXPECT_FALSE(ui::testing::renderPng(*window_, "campus_tab").empty());
}

} // namespace
