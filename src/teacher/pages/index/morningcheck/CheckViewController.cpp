#include "CheckViewController.h"

#include "MorningCheckStatus.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/media/CameraPreviewView.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTimer.h"
#include "shared/image/ImageMorningCheck.h"
#include "shared/view/TwoTitleView.h"

namespace {

const ui::Color kScanGreen = ui::Color::rgb(0x00, 0xD1, 0x86);

} // namespace

CheckViewController::~CheckViewController()
{
    if (timer_)
        timer_->invalidate();
    if (camera_) {
        camera_->setFrameHandler({});
        camera_->stop();
    }
}

void CheckViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto v = view();
    const double W = ui::Screen::kWidth;
    const double Wv = v->frame().width();
    const double Hv = v->frame().height();
    v->setBackgroundColor(ui::Color::gray());
    twoTitle_ = std::make_shared<TwoTitleView>();
    navigationItem().setTitleView(twoTitle_);

    lamp_ = ui::Button::create(ui::ButtonType::Custom, { W - 66, 10, 36, 36 });
    lamp_->setBackgroundImage(ImageMorningCheck::morning_check_icon_light_selected());
    lamp_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](CheckViewController& self) { self.openLamp(); }));
    v->addSubview(lamp_);

    const double side = W - 90;
    const ui::Rect frameRect { (Wv - side) / 2, (Hv - side) / 2, side, side };
    auto frameImage = ui::ImageView::create(frameRect);
    if (auto picture = UIImageORV::imageResource("pick_bg.png")) {
        frameImage->setImage(picture);
    } else {
        frameImage->layer().borderWidth = 2;
        frameImage->layer().borderColor = kScanGreen;
    }
    scanFrame_ = frameImage;
    v->addSubview(scanFrame_);

    labIntroudction_ = ui::Label::create({ 30, frameRect.maxY() + 10, W - 60, 30 });
    labIntroudction_->setBackgroundColor(ui::Color::clear());
    labIntroudction_->setNumberOfLines(2);
    labIntroudction_->setTextColor(ui::Color::white());
    labIntroudction_->setFont(ui::Font::systemFont(13));
    labIntroudction_->setTextAlignment(ui::TextAlignment::Center);
    v->addSubview(labIntroudction_);

    upOrdown_ = false;
    num_ = 0;
    // The line waits centred in the page (so in the square) until its first step.
    line_ = ui::ImageView::create({ 50, (Hv - 2) / 2, W - 100, 2 });
    if (auto picture = UIImageORV::imageResource("line.png"))
        line_->setImage(picture);
    else
        line_->setBackgroundColor(kScanGreen);
    v->addSubview(line_);

    bottomView_ = ui::View::create({ 0, Hv - 49, Wv, 49 });
    bottomView_->setBackgroundColor(ui::Color::black());
    v->addSubview(bottomView_);

    // The preview square. Each frame is searched where the square shows it
    // (a centred crop), never where the square would lie had the frame filled
    // the page: the user aims the card at what the square shows.
    const ui::Rect previewRect { frameRect.x() + 5, frameRect.y() + 5, W - 100, W - 100 };
    preview_ = media::CameraPreviewView::create(previewRect);
    v->insertSubview(preview_, 0);
    setupCamera();

    twoTitle_->setSubTitle(MorningCheckStatus::today() + " " + MorningCheckStatus::weekDay());
}

void CheckViewController::setupCamera()
{
    if (!camera_)
        camera_ = media::Camera::create();
    if (!camera_ || !camera_->isAvailable())
        return;
    camera_->setFrameHandler(
        os::bindWeak(this, [](CheckViewController& self, const ui::ImagePtr& frame) { self.onFrame(frame); }));
    preview_->attach(camera_);
    auto start = os::bindWeak(this, [](CheckViewController& self) {
        if (self.isStop_)
            return;
        std::string error;
        if (!self.camera_->start(error)) {
            os::Environment::current().log().warning("CheckViewController: the camera did not start: " + error);
            return;
        }
        self.startScanLine();
    });
    if (camera_->authorization() == media::CameraAuthorization::NotDetermined)
        camera_->requestAccess([start](media::CameraAuthorization) { start(); });
    else
        start();
}

void CheckViewController::onFrame(const ui::ImagePtr& frame)
{
    if (frame)
        latestFrame_ = frame;
    if (inProcess_ || isStop_ || !shown_ || !frame)
        return;
    areaOfInterest_ = preview_->shownPartOfFrame({ double(frame->pixelWidth()), double(frame->pixelHeight()) });
    reader_.submit(frame, areaOfInterest_,
        os::bindWeak(
            this, [](CheckViewController& self, std::vector<media::ScannedCode> codes) { self.captureOutput(codes); }));
}

void CheckViewController::captureOutput(const std::vector<media::ScannedCode>& codes)
{
    if (isStop_ || !shown_)
        return;
    const media::ScannedCode* fresh = nullptr;
    bool handledInView = false;
    for (const auto& code : codes) {
        if (!handledCode_.empty() && code.text == handledCode_)
            handledInView = true;
        else if (!fresh)
            fresh = &code;
    }
    noteHandledCode(handledInView);
    if (inProcess_ || !fresh)
        return;
    inProcess_ = true;
    handledCode_ = fresh->text;
    handledCodeMissingSince_.reset();
    jumpToResultPageWithString(fresh->text);
}

void CheckViewController::noteHandledCode(bool inView)
{
    if (handledCode_.empty())
        return;
    const double now = os::Environment::current().runLoop().now();
    if (inView) {
        handledCodeMissingSince_.reset();
        return;
    }
    // One frame without the code proves little (motion blur, a hand in the
    // way): it has left the view only when frames have gone without it for a
    // while. Time spent under another page counts for nothing, since no frame
    // is read there.
    if (!handledCodeMissingSince_)
        handledCodeMissingSince_ = now;
    if (now - *handledCodeMissingSince_ >= kCodeGoneAfter)
        handledCode_.clear();
}

void CheckViewController::startScanLine()
{
    if (timer_ && timer_->isValid())
        return;
    // The line sweeps over a running camera's picture, and only while it can
    // be seen; two of its steps a tick keep its pace at a frame rate a
    // camera's picture has.
    timer_ = ui::ViewTimer::start(*line_, 2 * kScanLineStepSeconds, os::bindWeak(this, [](CheckViewController& self) {
        self.scanLineStep();
        self.scanLineStep();
    }));
}

bool CheckViewController::isScanning() const
{
    return timer_ && timer_->isValid();
}

bool CheckViewController::isScanLineStepping() const
{
    return timer_ && timer_->isStepping();
}

void CheckViewController::scanLineStep()
{
    const double L = ui::Screen::kWidth - 100;
    if (upOrdown_) {
        --num_;
        if (num_ <= 0)
            upOrdown_ = false;
    } else {
        ++num_;
        if (2 * num_ >= L)
            upOrdown_ = true;
    }
    line_->setFrame({ 50, scanFrame_->frame().y() + 5 + 2 * num_, L, 2 });
}

void CheckViewController::openLamp()
{
    select_ = !select_;
    lamp_->setBackgroundImage(select_ ? ImageMorningCheck::morning_check_icon_light_normal()
                                      : ImageMorningCheck::morning_check_icon_light_selected());
    if (camera_)
        camera_->setTorchOn(select_);
}

void CheckViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    os::Environment::current().log().info("回到了扫描页面...");
    inProcess_ = false;
    shown_ = true;
    // A camera of still pictures hands a frame over only as it starts, which
    // is while this page is still being pushed.
    if (latestFrame_)
        onFrame(latestFrame_);
}

void CheckViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    shown_ = false;
}

void CheckViewController::addBottomItem(
    double x, ui::ImagePtr normal, ui::ImagePtr highlighted, const std::string& caption, std::function<void()> action)
{
    auto icon = ui::Button::create(ui::ButtonType::Custom, { x, 5, 20, 20 });
    icon->setBackgroundImage(std::move(normal));
    icon->setBackgroundImage(std::move(highlighted), ui::ControlState::Highlighted);
    if (action)
        icon->addTarget(ui::ControlEvent::TouchUpInside, action);
    bottomView_->addSubview(icon);
    auto label = ui::Label::create({ x + 10 - 30, 27, 60, 14 });
    label->setText(caption);
    label->setTextColor(*UIColorORV::fromString("#00d186"));
    label->setFont(ui::Font::systemFont(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    if (action)
        UIViewMisc::setTapGesture(*label, {}, [action](ui::GestureRecognizer&) { action(); });
    bottomView_->addSubview(label);
}

void CheckViewController::closeViewController(bool animated)
{
    inProcess_ = true;
    if (camera_) {
        camera_->setFrameHandler({});
        camera_->stop();
    }
    isStop_ = true;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    Tips::hiddenAllTips();
    BaseViewController::closeViewController(animated);
}
