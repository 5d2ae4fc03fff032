/*
 * Lets the user supply one still picture, taken with the camera or chosen from the album's photos.
 * viewDidLoad builds one of two screens from the source type. The shutter and a tap in the grid
 * both lead through an asynchronous request to deliver, which passes the picture to the delegate,
 * and the cancel button of either screen goes to didCancel. The camera, album and button callbacks
 * are bound weakly, so a pending request does not keep the controller alive.
 */
#include "ImagePickerController.h"

#include "Camera.h"
#include "CameraPreviewView.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/JpegOrientation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace media {

namespace {

constexpr const char* kThumbCell = "ImagePickerThumbCell";
constexpr double kBarHeight = 96;

// A grid cell that is reused for different assets while thumbnails are still loading. assetId_
// names the asset it shows now, and a late answer is checked against it.
class ThumbCell : public ui::CollectionViewCell {
public:
    ThumbCell()
        : ui::CollectionViewCell(kThumbCell)
        , image_(ui::ImageView::create())
    {
        image_->setContentMode(ui::ContentMode::ScaleAspectFill);
        image_->setClipsToBounds(true);
        image_->setBackgroundColor(ui::Color::lightGray());
        contentView().addSubview(image_);
    }
    void layoutSubviews() override
    {
        ui::CollectionViewCell::layoutSubviews();
        image_->setFrame(bounds());
    }
    void show(const services::PhotoAlbum::Asset& asset)
    {
        assetId_ = asset.id;
        auto album = services::PhotoAlbum::shared();
        // Set even when the cache has nothing: the null clears the picture left by the asset this
        // cell showed before.
        image_->setImage(album->cachedThumbnail(asset.id));
        if (image_->image())
            return;
        album->thumbnail(asset, os::bindWeak(this, [id = asset.id](ThumbCell& cell, ui::ImagePtr thumb) {
            // If the cell asked for A and was then reused for B, A's thumbnail finds B in assetId_
            // and is dropped instead of covering B's picture.
            if (cell.assetId_ == id)
                cell.image_->setImage(thumb);
        }));
    }

private:
    std::shared_ptr<ui::ImageView> image_;
    std::string assetId_;
};

std::shared_ptr<ui::Button> barButton(const std::string& title, ui::Rect frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->titleLabel().setFont(ui::Font::systemFont(17));
    return button;
}

} // namespace

std::shared_ptr<ImagePickerController> ImagePickerController::create(SourceType source)
{
    return std::make_shared<ImagePickerController>(source);
}

ImagePickerController::ImagePickerController(SourceType source)
    : source_(source)
{
}

ImagePickerController::~ImagePickerController()
{
    // camera_ is set only by buildCamera, so it is null for the album sources and when the view
    // never loaded.
    if (camera_)
        camera_->stop();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType source)
{
    if (source != SourceType::Camera)
        return true;
    return Camera::create()->isAvailable();
}

void ImagePickerController::viewDidLoad()
{
    view()->setFrame(ui::Screen::bounds());
    if (source_ == SourceType::Camera)
        buildCamera();
    else
        buildAlbum();
}

void ImagePickerController::viewDidDisappear(bool)
{
    // Stops the camera as soon as the picker has left the screen, rather than at destruction,
    // which waits for the last owner. A disappearance during the picker's own presentation does
    // not count.
    if (camera_ && !isBeingPresented())
        camera_->stop();
}

void ImagePickerController::buildCamera()
{
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    view()->setBackgroundColor(ui::Color::black());
    camera_ = Camera::create();
    preview_ = CameraPreviewView::create({ 0, 0, w, h - kBarHeight });
    preview_->attach(camera_);
    view()->addSubview(preview_);
    auto cancelButton = barButton("取消", { 10, h - kBarHeight + 28, 60, 40 });
    cancelButton->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ImagePickerController::cancel));
    view()->addSubview(cancelButton);
    shutter_ = barButton("拍照", { (w - 66) / 2, h - kBarHeight + 15, 66, 66 });
    shutter_->setBackgroundColor(ui::Color::white(1, 0.25));
    // Half of the button's 66-point side, which makes the square a circle.
    shutter_->layer().cornerRadius = 33;
    shutter_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ImagePickerController::takePicture));
    view()->addSubview(shutter_);
    std::string error;
    // Access is not requested here: unless it was granted before, the screen appears with the
    // camera not started.
    if (camera_->authorization() == CameraAuthorization::Authorized)
        camera_->start(error);
}

void ImagePickerController::buildAlbum()
{
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    view()->setBackgroundColor(ui::Color::white());
    auto bar = ui::View::create({ 0, 0, w, 64 });
    bar->setBackgroundColor(ui::Color::hex(0x222222));
    auto title = ui::Label::create({ 80, 20, w - 160, 44 });
    title->setText("相机胶卷");
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = barButton("取消", { w - 70, 20, 60, 44 });
    cancelButton->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ImagePickerController::cancel));
    bar->addSubview(cancelButton);
    view()->addSubview(bar);

    ui::CollectionViewFlowLayout layout;
    // Sized for four cells in a row. With a width of 320 the side is (320 - 10) / 4 = 77.5, and
    // four cells with three gaps take 316, so they fit and a fifth does not.
    const double side = (w - 5 * 2) / 4;
    layout.itemSize = { side, side };
    layout.minimumInteritemSpacing = 2;
    layout.minimumLineSpacing = 2;
    layout.sectionInset = { 2, 0, 2, 0 };
    grid_ = ui::CollectionView::create({ 0, 64, w, h - 64 }, layout);
    grid_->setBackgroundColor(ui::Color::white());
    // cellForItemAtIndexPath casts unchecked to ThumbCell, so this identifier must keep producing
    // that type.
    grid_->registerCell(kThumbCell, [] { return std::make_shared<ThumbCell>(); });
    // Needs a shared_ptr that already owns the controller, so this cannot move into the
    // constructor.
    auto self = os::sharedSelf(this);
    grid_->setDataSource(self);
    grid_->setCollectionDelegate(self);
    view()->addSubview(grid_);

    // Comes after grid_ is set, because the answer reloads it. Only photos are kept, so a grid row
    // is an index into assets_, not into the album's full list. An answer without a list leaves
    // the grid empty but still counts as loaded.
    services::PhotoAlbum::shared()->enumerateAssets(os::bindWeak(this,
        [](ImagePickerController& picker, std::optional<std::vector<services::PhotoAlbum::Asset>> assets,
            const std::string&) {
            picker.assets_.clear();
            if (assets)
                for (auto& asset : *assets)
                    if (asset.kind == services::PhotoAlbum::Kind::Photo)
                        picker.assets_.push_back(asset);
            picker.loaded_ = true;
            picker.grid_->reloadData();
        }));
}

void ImagePickerController::takePicture()
{
    if (!camera_ || capturing_)
        return;
    // Set before the request, so that a callback arriving at once can clear it. Until then further
    // taps on the shutter are ignored.
    capturing_ = true;
    camera_->captureStill(
        os::bindWeak(this, [](ImagePickerController& picker, std::optional<CameraStill> still, const std::string&) {
            picker.capturing_ = false;
            ui::ImagePtr image;
            // A missing still or undecodable data leaves image null, and the orientation step is
            // then skipped.
            if (still)
                if ((image = ui::Image::decode(still->jpeg)) && still->orientation != ui::Image::Orientation::Up)
                    image = image->withOrientation(still->orientation);
            // Called with null too, so the delegate hears of a failed capture.
            picker.deliver(image);
        }));
}

void ImagePickerController::cancel()
{
    if (auto delegate = delegate_.lock())
        delegate->didCancel(*this);
}

void ImagePickerController::pickAssetAtIndex(std::size_t index)
{
    // Also covers a tap before the album has loaded, when assets_ is empty, and a negative row,
    // which becomes a huge value as size_t.
    if (index >= assets_.size())
        return;
    services::PhotoAlbum::shared()->fullImage(
        assets_[index], os::bindWeak(this, [](ImagePickerController& picker, ui::ImagePtr image) {
            // Unlike a failed capture, a photo that cannot be loaded is not reported; the grid
            // stays open for another choice.
            if (image)
                picker.deliver(image);
        }));
}

void ImagePickerController::deliver(ui::ImagePtr image)
{
    // The locked pointer keeps the delegate alive during the call; if it is already gone, the
    // picture is dropped.
    if (auto delegate = delegate_.lock())
        delegate->didFinishPickingImage(*this, std::move(image));
}

int ImagePickerController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(assets_.size());
}

std::shared_ptr<ui::CollectionViewCell> ImagePickerController::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<ThumbCell>(view.dequeueReusableCell(kThumbCell, indexPath));
    if (std::size_t(indexPath.row) < assets_.size())
        cell->show(assets_[std::size_t(indexPath.row)]);
    return cell;
}

void ImagePickerController::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    // Clears the selection at once, so the same photo can be tapped again if its image did not
    // load.
    view.deselectItemAtIndexPath(indexPath, false);
    pickAssetAtIndex(std::size_t(indexPath.row));
}

} // namespace media
