// Sharing: the share sheet and its channels, each channel's payload to the
// outside clients, the SMS composer and invitations.
#include "shared/util/ContentShareUtil.h"
#include "shared/util/ShareGridCell.h"
#include "shared/util/ShareView.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/db/DataDbType.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/services/MessageComposeViewController.h"
#include "platform/services/ShareClients.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/api/ApiPaths.h"
#include "shared/image/ImageShare.h"

#include "kit/data/model/DataResult.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <any>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace uit = ui::testing;
using services::ShareClients;
using testing_support::shownTip;

// Builds a fresh share record per call, so a test that removes a key touches no other test's data.
// The defaults go in first and `extra` is applied on top: a new key such as "title" is added, and
// one of the default keys would take the given value.
DataItemPtr record(std::vector<std::pair<std::string, DataValue>> extra = {})
{
    auto item = DataItem::fromDictionary({ { "shareSubject", "春季运动会" }, { "shareContent", "孩子们的精彩瞬间" },
        { "shareUrl", "https://www.quillmere.example/news/7" }, { "id", "7" } });
    // The pairs are key first, while setObject takes the value first, hence the swapped order.
    for (auto& entry : extra)
        item->setObject(entry.second, entry.first);
    return item;
}

// Reads a whole file in binary mode, so that its size can be compared byte for byte with what the
// cache stores. A file that can't be opened gives an empty string rather than an error, which is
// why the caller asserts that the result is not empty.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Looks the sheet and its cells up in the window again on each call instead of keeping them,
// because a sheet leaves the window once it has closed and a later share puts up another.
class ContentShareTest : public testing_support::PageTest {
protected:
    ContentShareTest()
    {
        navigation();
        // The cases below share through an installed WeChat unless they say otherwise.
        clients().setWeChatInstalled(true);
    }

    ShareClients& clients() { return ShareClients::shared(); }
    std::shared_ptr<ShareView> sheet() { return uit::find<ShareView>(*window()); }
    // Gives an empty list when no sheet is up, so cell() can loop over the result without a null
    // check.
    std::vector<std::shared_ptr<ShareGridCell>> cells()
    {
        auto view = sheet();
        return view ? uit::findAll<ShareGridCell>(*view) : std::vector<std::shared_ptr<ShareGridCell>> {};
    }
    // Finds a channel by its visible title and gives null if no cell has it or no sheet is up. The
    // tests dereference the result straight away, so the sheet must be open before they call this.
    std::shared_ptr<ShareGridCell> cell(const std::string& title)
    {
        for (auto& c : cells())
            if (c->titleLabel()->text() == title)
                return c;
        return nullptr;
    }
    // Half a second is taken as enough for the sheet to finish either opening or closing. Frames,
    // mask and window contents are checked after this call, not before.
    void finishAnimations() { advance(0.5); }
};

// Opens the sheet twice, without and with the task entry. The first sheet has to be closed in
// between, because a share asked for while one is open is refused.
TEST_F(ContentShareTest, SheetListsTheChannelsInOrderAndTheTaskEntryOnlyWhenAsked)
{
    ASSERT_TRUE(ContentShareUtil::shareData(shownPage(), record()));
    finishAnimations();
    auto view = sheet();
    ASSERT_TRUE(view);
    std::vector<std::string> titles;
    // Reads the titles from the entry records, whose order is the channel order, rather than from
    // the cells found in the view tree.
    for (std::size_t i = 0; i < view->entries()->getItemsCount(); ++i)
        titles.push_back(view->entries()->getItem(i)->getString("cellTitle"));
    EXPECT_EQ(titles, (std::vector<std::string> { "微信", "微信朋友圈", "QQ空间" }));
    EXPECT_NEAR(view->panel()->frame().maxY(), view->bounds().size.height, 0.01) << "the panel sits on the bottom";
    EXPECT_DOUBLE_EQ(view->panel()->frame().size.height, ShareView::viewHeight());
    EXPECT_DOUBLE_EQ(view->maskView()->alpha(), 0.3);
    EXPECT_EQ(cells().size(), 3u);
    view->close();
    finishAnimations();

    ASSERT_TRUE(ContentShareUtil::shareDataShowShareORV(shownPage(), record(), true));
    finishAnimations();
    // The second share has its own sheet, so the pointer is fetched again; the old one still
    // refers to the closed sheet.
    view = sheet();
    ASSERT_TRUE(view);
    // The task entry goes in front and moves the three channels down by one, which makes four
    // entries. Its type 3 is the same number that a direct share of the task type passes.
    EXPECT_EQ(view->entries()->getItem(0)->getString("cellTitle"), "家园共育");
    EXPECT_EQ(view->entries()->getItem(0)->getInt("cellType"), 3);
    EXPECT_EQ(view->entries()->getItemsCount(), 4u);
}

TEST_F(ContentShareTest, GeometryFollowsTheScreenWidth)
{
    // W = 375: margin 27, cell 73.5, padding 16.2, panel 164.
    EXPECT_DOUBLE_EQ(ShareView::iconMargin(), 27);
    EXPECT_DOUBLE_EQ(ShareView::cellSize(), 73.5);
    // 16.2 has no exact binary form, so this value gets a tolerance, while 27, 73.5 and 164 can be
    // held exactly.
    EXPECT_NEAR(ShareView::cellPadding(), 16.2, 1e-9);
    EXPECT_DOUBLE_EQ(ShareView::viewHeight(), 164);
}

TEST_F(ContentShareTest, WithoutWeChatBothWeChatEntriesAreGreyAndInertButQQZoneIsNot)
{
    // Must come before the share, as the entries checked below are the ones built for this sheet.
    clients().setWeChatInstalled(false);
    ASSERT_TRUE(ContentShareUtil::shareData(shownPage(), record()));
    finishAnimations();
    auto view = sheet();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->entries()->getItem(0)->getBool("disabled"));
    EXPECT_EQ(view->entries()->getItem(0)->getString("cellImage"), "share/share_icon_weixin_disabled");
    EXPECT_TRUE(view->entries()->getItem(1)->getBool("disabled"));
    EXPECT_EQ(view->entries()->getItem(1)->getString("cellImage"), "share/share_icon_group_disabled");
    EXPECT_FALSE(view->entries()->getItem(2)->getBool("disabled"));

    // The tap itself has to land on the cell. That the entry is inert shows in the sheet staying
    // up and in no message being sent.
    ASSERT_TRUE(uit::tap(*cell("微信")));
    finishAnimations();
    EXPECT_TRUE(view->isShowing()) << "a grey entry does nothing";
    EXPECT_TRUE(clients().weChatMessages().empty());

    // Uses the same sheet that ignored the grey entry, so it also shows that the ignored tap did
    // not block the other channels.
    ASSERT_TRUE(uit::tap(*cell("QQ空间")));
    finishAnimations();
    // `view` keeps the sheet alive after it has left the window, so it can still be asked here,
    // while sheet() searches the window and finds nothing.
    EXPECT_FALSE(view->isShowing());
    EXPECT_FALSE(sheet()) << "the sheet leaves the window after its animation";
    EXPECT_EQ(clients().qZoneNews().size(), 1u);
}

// The busy state is what refuses a second share: a refused call gives back an empty result, an
// accepted one gives the shared util. Both ways of cancelling, the button and the mask, have to
// end that state.
TEST_F(ContentShareTest, ASecondShareWhileTheSheetIsOpenShowsNothingUntilItIsCancelled)
{
    auto first = ContentShareUtil::shareData(shownPage(), record());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isShareNow());
    EXPECT_FALSE(ContentShareUtil::shareData(shownPage(), record()));
    EXPECT_FALSE(ContentShareUtil::shareDataWithShareType(shownPage(), record(), 4)) << "a direct share waits too";
    // The refused shares must not stack another sheet on top of the first.
    EXPECT_EQ(uit::findAll<ShareView>(*window()).size(), 1u);

    ASSERT_TRUE(uit::tap(*sheet()->cancelButton()));
    // Checked before the animation runs, so the state has to be reset within the tap itself and
    // not when the sheet is gone. Type 0 means that no channel is chosen.
    EXPECT_FALSE(first->isShareNow()) << "the busy state ends as the sheet starts closing";
    EXPECT_EQ(first->shareType(), 0);
    finishAnimations();
    // The direct share to type 4 refused above must be dropped, not queued and sent once the sheet
    // has closed.
    EXPECT_TRUE(clients().qZoneNews().empty());

    ASSERT_TRUE(ContentShareUtil::shareData(shownPage(), record()));
    finishAnimations();
    ASSERT_TRUE(sheet());
    // A tap on the dim mask cancels as well.
    ASSERT_TRUE(uit::tap(*sheet()->maskView(), ui::Point { 100, 100 }));
    finishAnimations();
    EXPECT_FALSE(sheet());
    EXPECT_FALSE(ContentShareUtil::sharedContentShareUtil()->isShareNow());
}

// Sends one message per row through the sheet: both scenes with an address, then the session scene
// again without one to reach the fallback address.
TEST_F(ContentShareTest, WeChatPayloadPerChannel)
{
    const struct {
        const char* entry;
        ShareClients::WeChatScene scene;
        bool withUrl;
    } cases[] = {
        { "微信", ShareClients::WeChatScene::Session, true },
        { "微信朋友圈", ShareClients::WeChatScene::Timeline, true },
        { "微信", ShareClients::WeChatScene::Session, false },
    };
    for (const auto& c : cases) {
        // A new record for each row, so that removing the address in the third row cannot affect
        // the others.
        auto item = record();
        if (!c.withUrl)
            item->remove("shareUrl");
        ASSERT_TRUE(ContentShareUtil::shareData(shownPage(), item));
        finishAnimations();
        ASSERT_TRUE(uit::tap(*cell(c.entry))) << c.entry;
        finishAnimations();
        ASSERT_FALSE(clients().weChatMessages().empty()) << c.entry;
        // The client keeps the messages of the earlier rows too, so the newest one is at the back.
        const auto& sent = clients().weChatMessages().back();
        EXPECT_EQ(sent.scene, c.scene) << c.entry;
        EXPECT_EQ(sent.title, "春季运动会");
        EXPECT_EQ(sent.description, "孩子们的精彩瞬间");
        EXPECT_FALSE(sent.textOnly);
        EXPECT_EQ(sent.webpageUrl, c.withUrl ? "https://www.quillmere.example/news/7" : AppSettings::current().webHost)
            << "without an address the product's web home page is shared";
        EXPECT_EQ(sent.appId, AppSettings::current().wechatAppId);
        // The default record has no "shareIconUrl" key, which is the case that falls back to the
        // logo without a download.
        ASSERT_TRUE(sent.thumbnail) << "no icon address: the application logo goes along";
        EXPECT_EQ(sent.thumbnail->pixelWidth(), ImageShare::share_app_logo()->pixelWidth());
        EXPECT_EQ(shownTip(), "") << "the busy tip is hidden before the send";
    }
    // One registration for each of the three rows, so the count would be 1 if the id were
    // registered just once and then reused.
    EXPECT_EQ(clients().registeredWeChatAppIds().size(), 3u) << "the id is registered before every send";
}

// Follows the thumbnail through four shares: a download, a cache hit, bytes that don't decode and
// a server that is down. The messages pile up in the client, so the waits below count 1, 2, 3 and
// 4.
TEST_F(ContentShareTest, ThumbnailIsDownloadedOnceAndThenReadFromTheCache)
{
    testing_support::LoopbackServer server;
    // This picture must differ in width from the application logo, because the width is how the
    // test tells a downloaded thumbnail from the fallback.
    const std::string png = fileBytes(std::string(QM_RESOURCES_DIR) + "/SharedSkin/mine/mine_baby_icon@2x.png");
    ASSERT_FALSE(png.empty());
    server.reply("/icon.png", png, 200, "image/png");
    // Status and content type are those of a good picture, so the bytes themselves are the sole
    // ground for turning it down.
    server.reply("/broken.png", "not a picture", 200, "image/png");
    server.start();
    const std::string icon = server.url("/icon.png");

    for (int round = 0; round < 2; ++round) {
        // The address is padded with blanks on purpose. They have to be trimmed before both the
        // request and the cache lookup, since the key checked further down is made from the bare
        // address.
        ASSERT_TRUE(ContentShareUtil::shareDataWithShareType(
            shownPage(), record({ { "shareIconUrl", "  " + icon + " " } }), 1));
        // The send follows the thumbnail and so may come after the call has returned; the test
        // waits for message 1 in round 0 and message 2 in round 1.
        ASSERT_TRUE(waitFor([&] { return clients().weChatMessages().size() == std::size_t(round + 1); }));
        const auto& sent = clients().weChatMessages().back();
        ASSERT_TRUE(sent.thumbnail);
        EXPECT_EQ(sent.thumbnail->pixelWidth(), ui::Image::decode(png)->pixelWidth()) << round;
        EXPECT_NE(sent.thumbnail->pixelWidth(), ImageShare::share_app_logo()->pixelWidth()) << round;
    }
    EXPECT_EQ(server.requestCount(), 1u) << "the second share reads the cached bytes";
    // The cache key is the MD5 of the trimmed address. The equal size below shows that the
    // downloaded file is stored as it came, not encoded again.
    auto cached = DataDbType::cacheType(ContentShareUtil::kThumbnailStore)->getBinData(*NSStringMisc::md5(icon));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), png.size());

    // Bytes that are no picture are not kept, and the logo is sent instead.
    const std::string broken = server.url("/broken.png");
    // Type 5 takes the same thumbnail path as type 1 and also ends in a WeChat message.
    ASSERT_TRUE(ContentShareUtil::shareDataWithShareType(shownPage(), record({ { "shareIconUrl", broken } }), 5));
    ASSERT_TRUE(waitFor([&] { return clients().weChatMessages().size() == 3; }));
    EXPECT_EQ(clients().weChatMessages().back().thumbnail->pixelWidth(), ImageShare::share_app_logo()->pixelWidth());
    EXPECT_FALSE(DataDbType::cacheType(ContentShareUtil::kThumbnailStore)->getBinData(*NSStringMisc::md5(broken)));

    // A server that is gone: the logo again.
    const std::string gone = server.url("/missing.png");
    // The address is taken while the server runs and used after it has stopped, so this share gets
    // no reply, unlike the broken picture, which arrived with status 200.
    server.stop();
    ASSERT_TRUE(ContentShareUtil::shareDataWithShareType(shownPage(), record({ { "shareIconUrl", gone } }), 1));
    ASSERT_TRUE(waitFor([&] { return clients().weChatMessages().size() == 4; }));
    EXPECT_EQ(clients().weChatMessages().back().thumbnail->pixelWidth(), ImageShare::share_app_logo()->pixelWidth());
}

TEST_F(ContentShareTest, QQZoneGetsTheNewsWithThePreviewAddressAndNothingIsDownloaded)
{
    ASSERT_TRUE(ContentShareUtil::shareDataWithShareType(
        shownPage(), record({ { "shareIconUrl", "https://img.quillmere.example/7.png" } }), 4));
    // Checked right after the call with no wait: the icon's address is passed on as text, so there
    // is no download to hold up the send.
    ASSERT_EQ(clients().qZoneNews().size(), 1u);
    const auto& news = clients().qZoneNews()[0];
    EXPECT_EQ(news.url, "https://www.quillmere.example/news/7");
    EXPECT_EQ(news.title, "春季运动会");
    EXPECT_EQ(news.description, "孩子们的精彩瞬间");
    EXPECT_EQ(news.previewImageURL, "https://img.quillmere.example/7.png");
    EXPECT_EQ(news.controlFlag, 1);

    auto item = record();
    item->remove("shareUrl");
    // The same missing address makes a WeChat message link to the web home page, so the two
    // channels must not share one fallback.
    ContentShareUtil::shareDataWithShareType(shownPage(), item, 4);
    EXPECT_EQ(clients().qZoneNews().back().url, "") << "QQ zone gets no address in place of a missing one";
}

// Types 1 and 5 depend on WeChat being installed and type 2 on the device sending texts, while
// type 4 passes with neither. Types 3 and 0 are answered with false but without a tip.
TEST_F(ContentShareTest, CheckShareTypeAnswersFromTheClientsAndSaysWhyNot)
{
    const struct {
        std::int32_t type;
        bool weChat;
        bool sms;
        bool answer;
        const char* tip;
    } cases[] = {
        { 1, true, true, true, "" },
        { 5, true, true, true, "" },
        { 1, false, true, false, "请先安装微信客户端" },
        { 5, false, true, false, "请先安装微信客户端" },
        { 4, false, false, true, "" },
        { 2, true, true, true, "" },
        { 2, true, false, false, "你的设备不支持发送短信" },
        { 3, true, true, false, "" },
        { 0, true, true, false, "" },
    };
    for (const auto& c : cases) {
        // Clears the tip of the row before, which would otherwise still be showing when a row
        // expects none.
        Tips::hiddenAllTips();
        clients().setWeChatInstalled(c.weChat);
        clients().setCanSendText(c.sms);
        EXPECT_EQ(ContentShareUtil::checkShareType(c.type), c.answer) << c.type;
        EXPECT_EQ(shownTip(), c.tip) << c.type;
    }
}

// A direct share of type 3 stores the record and stops there: no notification, no message to a
// client and no busy state. The notification comes from the task entry on the sheet, as the next
// test shows.
TEST_F(ContentShareTest, DirectShareOfTheTaskTypeOnlyReplacesTheRecord)
{
    int posted = 0;
    auto token = env().notificationCenter().addObserver(
        ContentShareUtil::kEducationTaskSuccessNotify, nullptr, [&](const os::Notification&) { ++posted; });
    auto util = ContentShareUtil::shareDataWithShareType(shownPage(), record({ { "title", "认识颜色" } }), 3);
    ASSERT_TRUE(util);
    EXPECT_EQ(util->shareDataItem()->getString("title"), "认识颜色");
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(clients().weChatMessages().empty());
    EXPECT_TRUE(clients().qZoneNews().empty());
    EXPECT_FALSE(util->isShareNow());
}

TEST_F(ContentShareTest, TaskEntryPostsACopyOfTheRecordThatTheNextShareLeavesAlone)
{
    DataItemPtr received;
    // Starts as a non-null address, so the null expected below can only have been written by the
    // observer.
    const void* sender = &received;
    auto token = env().notificationCenter().addObserver(
        ContentShareUtil::kEducationTaskSuccessNotify, nullptr, [&](const os::Notification& n) {
            // any_cast throws unless the object is exactly a DataItemPtr, so this also fixes the
            // type that receivers may rely on.
            received = std::any_cast<DataItemPtr>(n.object);
            sender = n.sender;
        });
    ASSERT_TRUE(ContentShareUtil::shareDataShowShareORV(shownPage(), record({ { "title", "认识颜色" } }), true));
    finishAnimations();
    ASSERT_TRUE(uit::tap(*cell("家园共育")));
    // Looked at before the animation runs, so the notification has to go out within the tap.
    ASSERT_TRUE(received);
    EXPECT_EQ(received->getString("title"), "认识颜色") << "the courseware's own keys travel along";
    EXPECT_EQ(sender, nullptr) << "the record is the notification's only object";
    finishAnimations();

    // This share gives the util another record with another title. If the notification had carried
    // the util's own record instead of a copy, the change could show up in `received`.
    ContentShareUtil::shareDataWithShareType(shownPage(), record({ { "title", "下一条" } }), 4);
    EXPECT_EQ(received->getString("title"), "认识颜色") << "the task form keeps what it was given";
}

// Runs the composer through success, failure and cancel. Success and failure are each told by a
// tip, a cancel is silent, and a text is kept only on success.
TEST_F(ContentShareTest, SmsComposerCarriesTheBodyAndReportsOnce)
{
    const struct {
        bool fails;
        bool cancel;
        const char* tip;
        std::size_t kept;
    } cases[] = {
        { false, false, "短信分享成功", 1 },
        { true, false, "短信分享失败", 0 },
        { false, true, "", 0 },
    };
    for (const auto& c : cases) {
        Tips::hiddenAllTips();
        clients().setTextSendingFails(c.fails);
        // Texts from earlier rows stay in the client, so a row is judged by the difference: 1
        // after a success, 0 after a failure or a cancel.
        const std::size_t before = clients().textMessages().size();
        auto util = ContentShareUtil::shareDataWithShareType(shownPage(), record(), 2);
        ASSERT_TRUE(util);
        settle();
        advance(0.5);
        auto composer = util->composer();
        // Holds the composer past its dismissal, since it is passed to the util again below.
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->body(), "孩子们的精彩瞬间");
        EXPECT_TRUE(composer->recipients().empty());
        EXPECT_EQ(navigation()->presentedViewController(), composer);
        auto button = c.cancel ? composer->cancelButton() : composer->sendButton();
        ASSERT_TRUE(uit::tap(*button));
        EXPECT_EQ(shownTip(), c.tip);
        EXPECT_EQ(clients().textMessages().size() - before, c.kept);
        // A second report of the same composer changes nothing.
        Tips::hiddenAllTips();
        // Reports Sent in each row, the result that would show the success tip if it were handled
        // again. The tip was cleared just before, so an empty one proves that the report was
        // ignored.
        util->didFinishWithResult(*composer, services::MessageComposeResult::Sent);
        EXPECT_EQ(shownTip(), "");
        advance(0.5);
        EXPECT_FALSE(navigation()->presentedViewController()) << "the composer is dismissed";
    }
}

// First a refusal, whose message becomes the tip and which offers no choice, then an accepted
// invitation, whose reply supplies the text to share.
TEST_F(ContentShareTest, InvitationAsksTheServiceThenOffersWeChatOrSms)
{
    service().reply(ApiPath::share::inviteUser, R"({"result":false,"message":"该手机号已邀请"})");
    ContentShareUtil::inviteUser(shownPage(), 2, "13800000009", "周老师", "88");
    settle();
    ASSERT_EQ(service().sent(ApiPath::share::inviteUser).size(), 1u);
    const auto request = service().sent(ApiPath::share::inviteUser)[0];
    EXPECT_EQ(service().field(request, "type"), "2");
    EXPECT_EQ(service().field(request, "phone"), "13800000009");
    EXPECT_EQ(service().field(request, "nickName"), "周老师");
    EXPECT_EQ(service().field(request, "id"), "88");
    EXPECT_EQ(shownTip(), "该手机号已邀请");
    EXPECT_FALSE(uit::find<ui::ActionSheet>(*window()));

    // Takes the refusal out before the accepting reply goes in. That one reply then serves all
    // three rounds of the loop.
    service().unscript(ApiPath::share::inviteUser);
    service().reply(ApiPath::share::inviteUser,
        R"({"result":true,"detailinfo":{"shareSubject":"邀请你加入","shareContent":"点击链接加入晨曦幼儿园","shareUrl":"https://www.quillmere.example/i/88"}})");
    // Cancel does nothing; WeChat missing tips and sends nothing; SMS opens the composer.
    const struct {
        const char* button;
        int index;
        const char* tip;
    } cases[] = { { "取消", 2, "" }, { "微信邀请", 0, "请先安装微信客户端" }, { "短信邀请", 1, "" } };
    clients().setWeChatInstalled(false);
    // The order of the rows matters: SMS comes last because its composer stays up and is checked
    // after the loop.
    for (const auto& c : cases) {
        ContentShareUtil::inviteUser(shownPage(), 2, "13800000009", "周老师", "88");
        settle();
        advance(0.5);
        auto sheet = ContentShareUtil::sharedContentShareUtil()->inviteSheet();
        ASSERT_TRUE(sheet) << c.button;
        EXPECT_EQ(sheet->window(), window().get());
        // Makes sure the index belongs to the expected button before tapping it, so a reordered
        // sheet fails here and not with a puzzling tip later.
        ASSERT_EQ(sheet->buttonTitleAtIndex(c.index), c.button);
        ASSERT_TRUE(uit::tap(*sheet->buttonAtIndex(c.index))) << c.button;
        advance(0.5);
        EXPECT_EQ(shownTip(), c.tip) << c.button;
        Tips::hiddenAllTips();
    }
    EXPECT_TRUE(clients().weChatMessages().empty());
    auto util = ContentShareUtil::sharedContentShareUtil();
    ASSERT_TRUE(util->composer());
    // The text comes from "shareContent" in the service's reply, not from what the caller passed
    // to inviteUser.
    EXPECT_EQ(util->composer()->body(), "点击链接加入晨曦幼儿园");
    EXPECT_FALSE(util->isShareNow()) << "invitations leave the sheet's busy state alone";
}

} // namespace
