#include "NewImageCropperViewController.h"

#include "NewCropGridView.h"
#include "NewCropperTopView.h"
#include "UIImage+Resize.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shared/datamodel/MediaItem.h"

#include <algorithm>
#include <cmath>

namespace {

// The centred square of a picture that is not square, upright; null for a square one.
ui::ImagePtr centredSquare(const ui::ImagePtr& picture)
{
    if (!picture)
        return nullptr;
    auto upright = UIImageResize::fixOrientation(picture);
    const double pw = upright->pixelWidth(), ph = upright->pixelHeight();
    if (pw == ph)
        return nullptr;
    const double side = std::min(pw, ph);
    return UIImageResize::croppedImage(
        upright, { std::floor((pw - side) / 2), std::floor((ph - side) / 2), side, side });
}

} // namespace

std::shared_ptr<NewImageCropperViewController> NewImageCropperViewController::openNewImageCropperViewController(
    const std::shared_ptr<ui::ViewController>& from, const DataResultPtr& items, bool isEdited, Callback callback)
{
    auto editor = create<NewImageCropperViewController>();
    editor->items_ = items ? items : DataResult::create();
    for (std::size_t i = 0; i < editor->items_->getItemsCount(); ++i)
        if (auto item = editor->items_->getItem(i))
            item->setBool(false, MediaItem::kChecked);
    editor->hasWebImage_ = isEdited;
    editor->callback_ = std::move(callback);
    if (from)
        if (auto* navigation = from->navigationController())
            navigation->pushViewController(editor, true);
    return editor;
}

void NewImageCropperViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    initView();
}

void NewImageCropperViewController::initView()
{
    const double W = ui::Screen::kWidth, H = ui::Screen::kHeight;
    view()->setBackgroundColor(ui::Color::white());
    index_ = 0;

    ratioView_ = ui::View::create({ 0, H / 15, W, W });
    ratioView_->setClipsToBounds(true);
    ratioView_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    view()->addSubview(ratioView_);
    showImgView_ = ui::ImageView::create({ 0, 0, W, W });
    showImgView_->setBackgroundColor(ui::Color::white());
    showImgView_->setContentMode(ui::ContentMode::ScaleToFill);
    ratioView_->addSubview(showImgView_);
    ratioView_->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>(
        os::bindWeak(this, [](NewImageCropperViewController& page, ui::GestureRecognizer& g) {
            auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
            if (pan.state() == ui::GestureState::Began || pan.state() == ui::GestureState::Changed) {
                page.panBy(pan.translationInView(page.ratioView_.get()));
                pan.setTranslation({ 0, 0 }, page.ratioView_.get());
            } else if (pan.state() == ui::GestureState::Ended) {
                page.panEnded();
            }
        })));
    if (auto first = items_->getItem(0))
        resetImageView(MediaItem::picture(first, MediaItem::kImgObj));

    topView_ = NewCropperTopView::create({ 0, 0, view()->frame().width(), H / 15 });
    view()->addSubview(topView_);

    const double stripTop = ratioView_->frame().maxY() + H * 30 / 667;
    stripArea_ = ui::View::create({ 0, stripTop, W, H - stripTop });
    stripArea_->setBackgroundColor(ui::Color::hex(0xF0F0F0));
    view()->addSubview(stripArea_);
    gridView_ = NewCropGridView::create({ 10, 10, view()->frame().width() - 20, H / 6 });
    gridView_->setHasWebImage(hasWebImage_);
    gridView_->setOnTap(os::bindWeak(this, &NewImageCropperViewController::selectIndex));
    gridView_->setupWithItems(items_);
    stripArea_->addSubview(gridView_);
    confirm();
}

void NewImageCropperViewController::confirm()
{
    if (!callback_)
        return;
    topView_->setNextButtonBlock(os::bindWeak(this, &NewImageCropperViewController::finish));
}

ui::Rect NewImageCropperViewController::fittedFrame(const ui::Image& picture, double W)
{
    const ui::Size size = picture.size();
    const double a = size.height > 0 ? size.width / size.height : 1;
    if (a >= 0.99 && a <= 1.01)
        return { 0, 0, W, W };
    if (a > 1.01)
        return { (W - a * W) / 2, 0, a * W, W };
    return { 0, (W - W / a) / 2, W, W / a };
}

void NewImageCropperViewController::resetImageView(const ui::ImagePtr& picture)
{
    originalImage_ = picture;
    showImgView_->setImage(picture);
    const double W = ratioView_->frame().width();
    showImgView_->setFrame(picture ? fittedFrame(*picture, W) : ui::Rect { 0, 0, W, W });
}

void NewImageCropperViewController::selectIndex(long index)
{
    if (index < 0 || std::size_t(index) >= items_->getItemsCount())
        return;
    index_ = index;
    for (std::size_t i = 0; i < items_->getItemsCount(); ++i)
        if (auto item = items_->getItem(i))
            item->setBool(long(i) == index, MediaItem::kChecked);
    resetImageView(MediaItem::picture(items_->getItem(std::size_t(index)), MediaItem::kImgObj));
    gridView_->reloadData();
}

void NewImageCropperViewController::panBy(ui::Point translation)
{
    const ui::Rect f = showImgView_->frame();
    const ui::Point centre = f.center();
    const double side = ratioView_->frame().width();
    const double cx = side / 2, cy = side / 2;
    const double r = f.width() / side;
    const double fx = 1 - std::abs(cx - centre.x) / (r * cx);
    const double fy = 1 - std::abs(cy - centre.y) / (r * cy);
    showImgView_->setFrame(f.offsetBy(translation.x * fx, translation.y * fy));
}

ui::Rect NewImageCropperViewController::handleBorderOverflow(ui::Rect f) const
{
    const double side = ratioView_->frame().width();
    double x = f.x(), y = f.y();
    if (x > 0)
        x = 0;
    if (y > 0)
        y = 0;
    if (x + f.width() < side)
        x = side - f.width();
    if (y + f.height() < side)
        y = side - f.height();
    return { x, y, f.width(), f.height() };
}

void NewImageCropperViewController::panEnded()
{
    const ui::Rect corrected = handleBorderOverflow(showImgView_->frame());
    auto view = showImgView_;
    ui::View::animate(kBounceSeconds, [view, corrected] { view->setFrame(corrected); });
    uplodeSmallImage();
}

void NewImageCropperViewController::uplodeSmallImage()
{
    auto item = items_->getItem(std::size_t(index_));
    if (!item || !originalImage_)
        return;
    auto upright = UIImageResize::fixOrientation(originalImage_);
    const ui::Rect f = showImgView_->frame();
    const double s = f.height() / upright->pixelHeight();
    const double side = ratioView_->frame().width() / s;
    const ui::Rect crop { std::round(-f.x() / s), std::round(-f.y() / s), std::round(side), std::round(side) };
    MediaItem::setPicture(item, UIImageResize::croppedImage(upright, crop), MediaItem::kCutImage);
    gridView_->reloadData();
    confirm();
}

void NewImageCropperViewController::finish()
{
    for (std::size_t i = 0; i < items_->getItemsCount(); ++i) {
        auto item = items_->getItem(i);
        if (!item)
            continue;
        item->setInt(1, MediaItem::kCellType);
        item->remove(MediaItem::kShowTips);
        if (!MediaItem::picture(item, MediaItem::kCutImage))
            if (auto square = centredSquare(MediaItem::picture(item, MediaItem::kImgObj)))
                MediaItem::setPicture(item, square, MediaItem::kCutImage);
        item->remove(MediaItem::kImgThum);
    }
    if (callback_)
        callback_(items_->items(), hasWebImage_);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    if (auto tabs = dynamic_cast<BCNavigationController*>(navigation))
        tabs->setCanPush(true);
    // Back to the page that opened the camera, leaving the editor and the camera.
    if (auto page = returnTo_.lock()) {
        navigation->popToViewController(page.get(), true);
        return;
    }
    const auto& stack = navigation->viewControllers();
    if (stack.size() >= 3)
        navigation->popToViewController(stack[stack.size() - 3].get(), true);
    else
        navigation->popViewController(true);
}

void NewImageCropperViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarHidden(true, ui::StatusBarAnimation::None);
    if (auto* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
        if (auto tabs = dynamic_cast<BCNavigationController*>(navigation))
            tabs->setCanPush(false);
    }
    if (stripArea_)
        stripArea_->setHidden(false);
}

void NewImageCropperViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::None);
    if (stripArea_)
        stripArea_->setHidden(true);
}
