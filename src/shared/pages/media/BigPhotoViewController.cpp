#include "BigPhotoViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/controller/AppNavigationController.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/external/FSImageViewer/FSBasicImage.h"
#include "kit/external/FSImageViewer/FSBasicImageSource.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/image/ImageCommon.h"

BigPhotoViewController::BigPhotoViewController(std::shared_ptr<FSImageSource> imageSource, long imageIndex)
    : FSImageViewerViewController(std::move(imageSource), imageIndex)
{
}

std::shared_ptr<BigPhotoViewController> BigPhotoViewController::showImagesWithData(
    const std::shared_ptr<ui::ViewController>& from, const DataItemArrayPtr& items, long imageIndex)
{
    return showImagesWithTapShowTitle(from, true, items, imageIndex);
}

std::vector<std::shared_ptr<FSImage>> BigPhotoViewController::imagesFromItems(const DataItemArrayPtr& items)
{
    std::vector<std::shared_ptr<FSImage>> images;
    if (!items)
        return images;
    for (std::size_t i = 0; i < items->size(); ++i) {
        auto item = items->getItem(i);
        if (!item)
            continue;
        if (auto picture = MediaItem::picture(item, MediaItem::kCutImage))
            images.push_back(FSBasicImage::initWithImage(picture));
        else if (auto original = MediaItem::picture(item, MediaItem::kImgObj))
            images.push_back(FSBasicImage::initWithImage(original));
        else if (std::string url = item->getString(MediaItem::kImgUrl); !url.empty())
            images.push_back(FSBasicImage::initWithImageURL(url));
    }
    return images;
}

std::shared_ptr<BigPhotoViewController> BigPhotoViewController::showImagesWithTapShowTitle(
    const std::shared_ptr<ui::ViewController>& from, bool showTitle, const DataItemArrayPtr& dataItems, long imageIndex)
{
    auto images = imagesFromItems(dataItems);
    // Without its bars a viewer over no picture has nothing to tap that brings back the
    // close button, so it would hold the screen black with the status bar hidden.
    if (images.empty() && !showTitle)
        return nullptr;
    const long index = imageIndex >= 0 && imageIndex < long(images.size()) ? imageIndex : 0;
    auto viewer
        = std::make_shared<BigPhotoViewController>(FSBasicImageSource::initWithImages(std::move(images)), index);
    AppControllers::addController(viewer);
    viewer->setShowTitle(showTitle);
    if (!showTitle) {
        viewer->setHiddenBar(true);
        viewer->view();
    }
    auto navigation = AppNavigationController::create(viewer);
    navigation->navigationBar().setBarTintColor(ui::Color::black());
    viewer->navigationItem().setLeftBarButtonItem(viewer->backBarButtonItem());

    auto& application = ui::Application::shared();
    if (auto window = application.keyWindow())
        window->endEditing(true);
    application.setStatusBarHidden(true, ui::StatusBarAnimation::None);
    if (from)
        from->presentViewController(navigation, false);
    if (!showTitle)
        viewer->setBarsHidden(true, false);
    return viewer;
}

std::shared_ptr<ui::BarButtonItem> BigPhotoViewController::backBarButtonItem()
{
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setImage(ImageCommon::common_title_back());
    button->sizeToFit();
    button->setFrame({ 0, 0, 40, button->frame().height() });
    button->setImageEdgeInsets({ 0, -22, 0, 0 });
    button->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](BigPhotoViewController& viewer) { viewer.closeViewController(); }));
    return ui::BarButtonItem::withCustomView(button);
}

void BigPhotoViewController::closeViewController()
{
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::None);
    FSImageViewerViewController::closeViewController();
}

ui::ImagePtr BigPhotoViewController::imageWithBgColor(const ui::Color& color)
{
    return ui::Image::filled(color, { 1, 1 });
}

void BigPhotoViewController::viewWillAppear(bool animated)
{
    FSImageViewerViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) {
        navigation->navigationBar().setShadowImage(ui::ImagePtr());
        navigation->navigationBar().setBackgroundImage(imageWithBgColor(ui::Color::black()));
    }
}
