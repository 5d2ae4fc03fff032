#include "LiveSourceViewController.h"

#include "LiveListViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/util/NetworkReachability.h"
#include "platform/media/LivePublisher.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shared/api/ApiVideo.h"

namespace {

void writeLog(const std::string& line)
{
    os::Environment::current().log().debug("live", line);
}

std::shared_ptr<ui::Label> grayLabel(const ui::Rect& frame, const char* colour, const std::string& text)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(NSStringConversion::toColor(colour));
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<LiveSourceViewController> LiveSourceViewController::openLiveSourceViewController(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& detail)
{
    auto page = create<LiveSourceViewController>();
    page->detail_ = detail ? detail : std::make_shared<DataItem>();
    page->liveListTitle_ = page->detail_->getString("title");
    page->startTime_ = page->detail_->getString("startTime");
    page->endTime_ = page->detail_->getString("endTime");
    page->pushUrl_ = page->detail_->getString("pushUrl");
    page->pushKey_ = page->detail_->getString("pushKey");
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

LiveSourceViewController::~LiveSourceViewController()
{
    if (timer_)
        timer_->invalidate();
    auto& app = ui::Application::shared();
    app.setIdleTimerDisabled(false);
    // A page torn down without closing (a sign-out drops the whole stack) still hands the
    // user's brightness back.
    if (brightnessBefore_ && !pageExisting_)
        app.setScreenBrightness(*brightnessBefore_);
    pageExisting_ = true;
    if (session_)
        session_->setStateHandler({});
}

void LiveSourceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    pageExisting_ = false;
    setTitle(liveListTitle_);
    const double W = view()->bounds().size.width;
    const double H = view()->bounds().size.height;

    tips_ = grayLabel({ 0, H - 40, W, 20 }, "#999999", "拍摄中，请保持手机处于垂直状态。");
    tips_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(tips_);

    stateTips_ = grayLabel({ 0, 12, W, 20 }, "#666666", "直播未开启");
    stateTips_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(stateTips_);

    preview_ = std::make_shared<ui::View>(ui::Rect { 0, 44, W, W * 9 / 16 });
    preview_->setBackgroundColor(ui::Color::black());
    view()->addSubview(preview_);

    const double buttonTop = preview_->frame().maxY() + 20;
    btnConnect_ = std::make_shared<ui::Button>();
    btnConnect_->setFrame({ 20, buttonTop, W - 40, 40 });
    btnConnect_->setClipsToBounds(true);
    btnConnect_->layer().cornerRadius = 20;
    btnConnect_->setBackgroundColor(NSStringConversion::toColor("#00D186"));
    btnConnect_->setTitle("开启直播", ui::ControlState::Normal);
    btnConnect_->setTitle("停止直播", ui::ControlState::Selected);
    btnConnect_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &LiveSourceViewController::onButton));
    view()->addSubview(btnConnect_);

    time_ = grayLabel({ 10, btnConnect_->frame().maxY() + 10, W - 20, 20 }, "#999999", startTime_ + "--" + endTime_);
    view()->addSubview(time_);

    liveTitle_ = grayLabel({ 10, time_->frame().maxY() + 10, W - 20, 0 }, "#999999", liveListTitle_);
    liveTitle_->setNumberOfLines(0);
    const auto fitted = liveTitle_->sizeThatFits({ W - 20, 10000 });
    liveTitle_->setFrame({ 10, time_->frame().maxY() + 10, W - 20, fitted.height });
    view()->addSubview(liveTitle_);

    setup();
    timer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), 1.0, true,
        os::bindWeak(this, [](LiveSourceViewController& page, os::Timer&) { page.checkNetwork(); }));
}

void LiveSourceViewController::setup()
{
    media::LivePublisherSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.framesPerSecond = 20;
    settings.bitRate = 2'000'000;
    settings.followsInterfaceOrientation = true;
    settings.camera = media::CameraPosition::Back;
    session_ = media::LivePublisher::create(settings);
    session_->setOrientationLocked(false);
    session_->setVideoZoomFactor(2.5, { 180, 320 });
    // Reports come from the publisher's thread. The page is only taken hold of
    // on the main loop: held on the publisher's thread, it could be released
    // last there, and the publisher it owns would then wait for its own thread.
    auto weak = os::weakSelf(this);
    session_->setStateHandler([weak](int state) {
        os::Environment::current().runLoop().post([weak, state] {
            if (auto page = weak.lock())
                page->rtmpSessionStateChanged(state);
        });
    });
    if (auto picture = session_->previewView()) {
        picture->setFrame(preview_->bounds());
        preview_->addSubview(picture);
    }
    // Only this page's publisher speaks for this page.
    auto& centre = os::Environment::current().notificationCenter();
    for (const char* name : { media::LivePublisher::kStartedNotification, media::LivePublisher::kErrorNotification })
        publisherObservers_.push_back(
            centre.addObserver(name, session_.get(), os::bindWeak(this, &LiveSourceViewController::notifacation)));
}

void LiveSourceViewController::rtmpSessionStateChanged(int state)
{
    if (pageExisting_)
        return;
    state_ = state;
    os::Environment::current().runLoop().post(
        os::bindWeak(this, [](LiveSourceViewController& page) { page.processStatusChanged(); }));
}

void LiveSourceViewController::processStatusChanged()
{
    if (pageExisting_)
        return;
    switch (state_.load()) {
    case media::LivePublisher::kNone:
    case media::LivePublisher::kIdle:
        break;
    case media::LivePublisher::kStarting:
        writeLog("RTMPSessionStateStarting");
        btnConnect_->setEnabled(false);
        break;
    case media::LivePublisher::kStarted:
        writeLog("RTMPSessionStateStarted");
        stateTips_->setText("直播中...");
        btnConnect_->setEnabled(true);
        btnConnect_->setSelected(true);
        Tips::hiddenAllTips();
        break;
    case media::LivePublisher::kEnded:
        writeLog("RTMPSessionStateEnded");
        stateTips_->setText("直播已暂停");
        btnConnect_->setEnabled(true);
        btnConnect_->setSelected(false);
        break;
    case media::LivePublisher::kError:
        writeLog("RTMPSessionStateError");
        stateTips_->setText("直播未开启");
        btnConnect_->setEnabled(true);
        btnConnect_->setSelected(false);
        Tips::showTipsAutoHidden("直播错误...");
        break;
    default:
        btnConnect_->setEnabled(true);
        btnConnect_->setSelected(false);
        writeLog("Current state is unknown\n");
        break;
    }
}

void LiveSourceViewController::notifacation(const os::Notification& notification)
{
    if (notification.name == media::LivePublisher::kStartedNotification) {
        canEndSession_ = true;
        writeLog("RTMP Streaming was started..\n");
    } else if (notification.name == media::LivePublisher::kErrorNotification) {
        writeLog("RTMP Streaming met error..\n");
    }
}

void LiveSourceViewController::onButton()
{
    switch (session_->rtmpSessionState()) {
    case media::LivePublisher::kNone:
    case media::LivePublisher::kIdle:
    case media::LivePublisher::kEnded:
    case media::LivePublisher::kError: {
        Tips::showTips("请稍候, 直播启动中...");
        btnConnect_->setEnabled(false);
        session_->startRtmpSession(pushUrl_, pushKey_);
        auto& app = ui::Application::shared();
        // A second start (after the network or an error ended the stream)
        // must not take the half brightness for the user's own.
        if (!brightnessBefore_)
            brightnessBefore_ = app.screenBrightness();
        app.setScreenBrightness(0.5);
        app.setIdleTimerDisabled(true);
        break;
    }
    case media::LivePublisher::kStarted:
        closeViewController(true);
        break;
    default:
        break;
    }
}

void LiveSourceViewController::checkNetwork()
{
    if (NetworkReachability::connectedToNetWork())
        return;
    if (session_->rtmpSessionState() == media::LivePublisher::kEnded)
        return;
    if (canEndSession_) {
        canEndSession_ = false;
        session_->endRtmpSession();
    }
    Tips::showTipsAutoHidden("网络不可用");
}

void LiveSourceViewController::closeViewController(bool animated)
{
    Tips::showConfirm(
        "确认结束本次直播吗？", os::bindWeak(this, [](LiveSourceViewController& page) { page.closeLive(); }));
}

void LiveSourceViewController::closeLive()
{
    Tips::showTips("处理中...");
    ApiVideo::deleteLssVideo(detail_->getString("id"),
        os::bindWeak(this, [](LiveSourceViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (!result || result->hasError())
                Tips::showTipsAutoHidden(result ? result->message() : std::string());
            else
                Tips::hiddenAllTips();
            page.pageExisting_ = true;
            auto& app = ui::Application::shared();
            app.setIdleTimerDisabled(false);
            // The screen goes back to the brightness the user had before the
            // stream: the setting is the whole phone's, not this page's.
            if (page.brightnessBefore_)
                app.setScreenBrightness(*page.brightnessBefore_);
            page.publisherObservers_.clear();
            page.session_->setStateHandler({});
            page.session_->endRtmpSession();
            os::Environment::current().notificationCenter().post("RefreshLiveListViewController");
            // Back to the live schedule, past the form that created the broadcast.
            page.goBackto<LiveListViewController>(true);
        }));
}
