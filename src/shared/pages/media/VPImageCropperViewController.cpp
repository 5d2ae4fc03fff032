#include "VPImageCropperViewController.h"

#include "UIImage+Resize.h"

#include "kit/util/UIImage+ORV.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBoundceDuration = 0.3;

} // namespace

std::shared_ptr<VPImageCropperViewController> VPImageCropperViewController::cropImage(ui::ImagePtr image, double rate)
{
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    ui::Rect window { 0, (h - w * rate) / 2, w, w * rate };
    double limit = image ? limitRatioFor(*image) : 1;
    return std::make_shared<VPImageCropperViewController>(std::move(image), window, limit);
}

double VPImageCropperViewController::limitRatioFor(const ui::Image& image)
{
    double shorter = std::min(image.size().width, image.size().height);
    return shorter > 100 ? std::floor(std::min(shorter / 100, 3.0)) : 1;
}

VPImageCropperViewController::VPImageCropperViewController(
    ui::ImagePtr image, ui::Rect cropFrame, double limitScaleRatio)
    : originalImage_(std::move(image))
    , limitRatio_(limitScaleRatio)
    , cropFrame_(cropFrame)
{
}

void VPImageCropperViewController::viewDidLoad()
{
    view()->setFrame(ui::Screen::bounds());
    view()->setBackgroundColor(ui::Color::black());
    initView();
    initControlBtn();
}

void VPImageCropperViewController::initView()
{
    ui::Size picture = originalImage_ ? UIImageORV::displaySize(*originalImage_) : ui::Size { 1, 1 };
    double width = cropFrame_.width();
    double height = picture.height * (width / picture.width);
    if (height < cropFrame_.height()) {
        height = cropFrame_.height();
        width = picture.width * (height / picture.height);
    }
    oldFrame_ = { cropFrame_.x() + (cropFrame_.width() - width) / 2,
        cropFrame_.y() + (cropFrame_.height() - height) / 2, width, height };
    latestFrame_ = oldFrame_;
    largeFrame_ = { 0, 0, limitRatio_ * width, limitRatio_ * height };

    showImgView_ = ui::ImageView::create(oldFrame_);
    showImgView_->setImage(originalImage_);
    showImgView_->setContentMode(ui::ContentMode::ScaleToFill);
    view()->addSubview(showImgView_);

    auto pinch = std::make_shared<ui::PinchGestureRecognizer>(
        os::bindWeak(this, [](VPImageCropperViewController& page, ui::GestureRecognizer& g) {
            auto& p = static_cast<ui::PinchGestureRecognizer&>(g);
            if (p.state() == ui::GestureState::Began || p.state() == ui::GestureState::Changed) {
                page.pinchBy(p.scale());
                p.setScale(1);
            } else if (p.state() == ui::GestureState::Ended) {
                page.pinchEnded();
            }
        }));
    view()->addGestureRecognizer(pinch);
    auto pan = std::make_shared<ui::PanGestureRecognizer>(
        os::bindWeak(this, [](VPImageCropperViewController& page, ui::GestureRecognizer& g) {
            auto& p = static_cast<ui::PanGestureRecognizer&>(g);
            if (p.state() == ui::GestureState::Began || p.state() == ui::GestureState::Changed) {
                page.panBy(p.translationInView(page.view().get()));
                p.setTranslation({ 0, 0 }, page.view().get());
            } else if (p.state() == ui::GestureState::Ended) {
                page.panEnded();
            }
        }));
    view()->addGestureRecognizer(pan);

    // The dim layer: four rectangles around the window, which stays clear.
    const ui::Rect b = ui::Screen::bounds();
    const ui::Rect c = cropFrame_;
    overlayView_ = ui::View::create(b);
    overlayView_->setUserInteractionEnabled(false);
    overlayView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    for (ui::Rect part :
        { ui::Rect { 0, 0, c.x(), b.height() }, ui::Rect { c.maxX(), 0, b.width() - c.maxX(), b.height() },
            ui::Rect { c.x(), 0, c.width(), c.y() }, ui::Rect { c.x(), c.maxY(), c.width(), b.height() - c.maxY() } }) {
        if (part.width() <= 0 || part.height() <= 0)
            continue;
        auto dim = ui::View::create(part);
        dim->setBackgroundColor(ui::Color::black());
        dim->setAlpha(0.5);
        overlayView_->addSubview(dim);
    }
    view()->addSubview(overlayView_);

    ratioView_ = ui::View::create(cropFrame_);
    ratioView_->layer().borderColor = ui::Color::yellow();
    ratioView_->layer().borderWidth = 1;
    ratioView_->setUserInteractionEnabled(false);
    view()->addSubview(ratioView_);
}

void VPImageCropperViewController::initControlBtn()
{
    auto make = [this](const std::string& title, double x) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { x, view()->frame().height() - 50, 100, 50 });
        button->setBackgroundColor(ui::Color::black());
        button->setTitle(title);
        button->setTitleColor(ui::Color::white());
        button->titleLabel().setFont(ui::Font::boldSystemFont(18));
        button->titleLabel().setTextAlignment(ui::TextAlignment::Center);
        button->setContentEdgeInsets({ 5, 5, 5, 5 });
        view()->addSubview(button);
        return button;
    };
    cancelButton_ = make("Cancel", 0);
    cancelButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &VPImageCropperViewController::cancel));
    okButton_ = make("OK", view()->frame().width() - 100);
    okButton_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &VPImageCropperViewController::confirm));
}

void VPImageCropperViewController::cancel()
{
    if (auto delegate = delegate_.lock())
        delegate->imageCropperDidCancel(*this);
}

void VPImageCropperViewController::confirm()
{
    if (auto delegate = delegate_.lock())
        delegate->didFinished(*this, getSubImage());
}

void VPImageCropperViewController::pinchBy(double scale)
{
    ui::Rect f = showImgView_->frame();
    ui::Point c = f.center();
    double w = f.width() * scale, h = f.height() * scale;
    showImgView_->setFrame({ c.x - w / 2, c.y - h / 2, w, h });
}

void VPImageCropperViewController::pinchEnded()
{
    ui::Rect f = showImgView_->frame();
    ui::Point c = f.center();
    ui::Size size = f.size;
    if (f.width() < oldFrame_.width())
        size = oldFrame_.size;
    else if (f.width() > largeFrame_.width())
        size = largeFrame_.size;
    settle(handleBorderOverflow({ c.x - size.width / 2, c.y - size.height / 2, size.width, size.height }));
}

void VPImageCropperViewController::panBy(ui::Point translation)
{
    ui::Rect f = showImgView_->frame();
    ui::Point centre = f.center();
    const double cx = cropFrame_.center().x, cy = cropFrame_.center().y;
    const double r = f.width() / cropFrame_.width();
    // The farther the photo is off centre, the slower it follows.
    double fx = 1 - std::abs(cx - centre.x) / (r * cx);
    double fy = 1 - std::abs(cy - centre.y) / (r * cy);
    showImgView_->setFrame(f.offsetBy(translation.x * fx, translation.y * fy));
}

void VPImageCropperViewController::panEnded()
{
    settle(handleBorderOverflow(showImgView_->frame()));
}

void VPImageCropperViewController::settle(ui::Rect frame)
{
    auto view = showImgView_;
    ui::View::animate(kBoundceDuration, [view, frame] { view->setFrame(frame); });
    latestFrame_ = frame;
}

ui::Rect VPImageCropperViewController::handleBorderOverflow(ui::Rect f) const
{
    double x = f.x(), y = f.y();
    const ui::Rect c = cropFrame_;
    if (x > c.x())
        x = c.x();
    if (x + f.width() < c.maxX())
        x = c.maxX() - f.width();
    if (y > c.y())
        y = c.y();
    if (y + f.height() < c.maxY())
        y = c.maxY() - f.height();
    if (f.width() > f.height() && f.height() <= c.height())
        y = c.y() + (c.height() - f.height()) / 2;
    return { x, y, f.width(), f.height() };
}

ui::Rect VPImageCropperViewController::cropRectInPicture() const
{
    if (!originalImage_)
        return {};
    ui::Size picture = UIImageORV::displaySize(*originalImage_);
    double s = latestFrame_.width() / picture.width;
    return { (cropFrame_.x() - latestFrame_.x()) / s, (cropFrame_.y() - latestFrame_.y()) / s, cropFrame_.width() / s,
        cropFrame_.height() / s };
}

ui::ImagePtr VPImageCropperViewController::getSubImage()
{
    if (!originalImage_)
        return nullptr;
    if (originalImage_->orientation() != ui::Image::Orientation::Up)
        originalImage_ = UIImageResize::fixOrientation(originalImage_);
    editedImage_ = originalImage_->cropped(cropRectInPicture());
    return editedImage_;
}
