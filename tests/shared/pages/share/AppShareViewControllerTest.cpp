// The invitation page: its channels, the download QR code and a tap's road
// through the service to the share channel.
#include "shared/pages/share/AppShareViewController.h"
#include "shared/pages/share/AppShareGridCell.h"
#include "shared/pages/share/AppShareGridView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/media/QRCode.h"
#include "platform/services/ShareClients.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiPaths.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageMine.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

namespace uit = ui::testing;
using services::ShareClients;
using testing_support::shownTip;

constexpr const char* kInvitation
    = R"({"result":true,"detailinfo":{"shareSubject":"推荐你使用Orvalis",)"
      R"("shareContent":"晨检、班级群、家校沟通","shareUrl":"https://www.quillmere.example/download"}})";

class AppShareViewControllerTest : public testing_support::PageTest {
protected:
    // The cell's title, below the navigation bar the page's view runs under.
    bool tapChannel(AppShareViewController& page, const std::string& title)
    {
        auto c = cell(page, title);
        return c && uit::tap(*c, ui::Point { c->bounds().size.width / 2, c->bounds().size.height - 8 });
    }
    std::shared_ptr<AppShareGridCell> cell(AppShareViewController& page, const std::string& title)
    {
        for (auto& c : uit::findAll<AppShareGridCell>(*page.gridView()))
            if (c->titleLabel()->text() == title)
                return c;
        return nullptr;
    }
};

TEST_F(AppShareViewControllerTest, PageShowsThreeChannelsAndADecodableQRCode)
{
    auto page = open<AppShareViewController>();
    EXPECT_EQ(page->title(), "邀请好友使用Orvalis");
    const auto& entries = page->gridView()->entries();
    ASSERT_EQ(entries->getItemsCount(), 3u);
    EXPECT_EQ(entries->getItem(0)->getInt("cellType"), 1);
    EXPECT_EQ(entries->getItem(1)->getInt("cellType"), 5);
    EXPECT_EQ(entries->getItem(2)->getInt("cellType"), 4);
    EXPECT_DOUBLE_EQ(page->gridView()->frame().size.height, AppShareGridView::viewHeight());
    EXPECT_DOUBLE_EQ(page->captionLabel()->frame().y(), page->gridView()->frame().maxY() + 20);
    EXPECT_EQ(page->captionLabel()->text(), "邀请好友扫描二维码使用Orvalis");
    EXPECT_EQ(page->qrCodeView()->frame().size, (ui::Size { 140, 140 }));
    EXPECT_DOUBLE_EQ(page->qrCodeView()->frame().y(), page->captionLabel()->frame().maxY() + 10);
    ASSERT_TRUE(page->qrCodeView()->image());
    EXPECT_EQ(media::QRCode::decode(*page->qrCodeView()->image()), AppShareViewController::downloadAddress());
    // The code is made at run time: the packaged download picture holds no
    // code a phone can read.
    auto packaged = ImageMine::app_share_qrcode();
    ASSERT_TRUE(packaged);
    EXPECT_NE(page->qrCodeView()->image(), packaged);
    EXPECT_EQ(media::QRCode::decode(*packaged), std::nullopt);

    // An entry whose picture is missing shows the error placeholder.
    auto grid = page->gridView();
    AppShareGridCell probe;
    probe.gridView(
        *grid, DataItem::fromDictionary({ { "cellImage", "share/no_such_picture" }, { "cellTitle", "x" } }), 0);
    EXPECT_EQ(probe.iconView()->image(), ImageCommon::placeholder_square_error());
}

TEST_F(AppShareViewControllerTest, TheDesktopHasNoWeChatSoNothingClaimsToBeSent)
{
    service().reply(ApiPath::share::sendAppToFriend, kInvitation);
    auto page = open<AppShareViewController>();
    for (const char* channel : { "微信", "微信朋友圈" }) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(tapChannel(*page, channel));
        settle();
        EXPECT_EQ(shownTip(), "请先安装微信客户端");
    }
    EXPECT_TRUE(ShareClients::shared().weChatMessages().empty());
    for (auto& label : uit::findAll<ui::Label>(*window()))
        EXPECT_EQ(label->text().find("已发送到"), std::string::npos) << label->text();
    uit::renderPng(*window(), "app-share-without-wechat");
}

TEST_F(AppShareViewControllerTest, ChannelTapAsksTheServiceEachTimeAndShares)
{
    service().reply(ApiPath::share::sendAppToFriend, kInvitation);
    auto page = open<AppShareViewController>();
    auto& clients = ShareClients::shared();

    clients.setWeChatInstalled(false);
    ASSERT_TRUE(tapChannel(*page, "微信"));
    EXPECT_EQ(shownTip(), "请先安装微信客户端");
    EXPECT_TRUE(service().sent(ApiPath::share::sendAppToFriend).empty()) << "no request without WeChat";

    ASSERT_TRUE(tapChannel(*page, "QQ空间"));
    ASSERT_TRUE(tapChannel(*page, "QQ空间"));
    settle();
    EXPECT_EQ(service().sent(ApiPath::share::sendAppToFriend).size(), 2u);
    ASSERT_EQ(clients.qZoneNews().size(), 2u) << "two taps share twice";
    EXPECT_EQ(clients.qZoneNews()[0].title, "推荐你使用Orvalis");

    clients.setWeChatInstalled(true);
    ASSERT_TRUE(tapChannel(*page, "微信朋友圈"));
    settle();
    ASSERT_EQ(clients.weChatMessages().size(), 1u);
    EXPECT_EQ(clients.weChatMessages()[0].scene, ShareClients::WeChatScene::Timeline);
    EXPECT_EQ(clients.weChatMessages()[0].webpageUrl, "https://www.quillmere.example/download");

    service().unscript(ApiPath::share::sendAppToFriend);
    service().reply(ApiPath::share::sendAppToFriend, R"({"result":false,"message":"服务繁忙"})");
    ASSERT_TRUE(tapChannel(*page, "QQ空间"));
    settle();
    EXPECT_EQ(shownTip(), "服务繁忙");
    EXPECT_EQ(clients.qZoneNews().size(), 2u) << "nothing shared after an error";
}

} // namespace
