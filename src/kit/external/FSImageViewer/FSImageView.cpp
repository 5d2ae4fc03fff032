/*
 * Runs one page of the viewer: setImage() picks a source for the item's picture and settles at
 * once as shown or failed, or leaves the page pending. Late answers come through handleLoaded() or
 * handleFailed(), which ignore an item that is no longer image_. The scroll view's frame is the
 * fitted picture rather than the whole page, so layout, zooming and tap handling all work from
 * that smaller area. While zoomed, centreZoomedArea() takes over from the fitted layout, and
 * killScrollViewZoom() leads back to it. Pages must be made with initWithFrame(), which connects
 * the delegate, button and gesture.
 */
#include "FSImageView.h"

#include "FSImage.h"
#include "FSImageLoader.h"
#include "FSImageScrollView.h"
#include "FSPlaceholderImages.h"
#include "RotateGesture.h"

#include "kit/external/WebImageManager.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Paths.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr double kSpinnerSize = 22;
constexpr ui::Size kSaveButtonSize { 70, 44 };
constexpr double kSaveButtonRight = 20;
// Measured from the page's bottom to the button's top edge, not to its bottom edge.
constexpr double kSaveButtonAboveBottom = 66;
constexpr double kFadeInSeconds = 0.3;
constexpr double kUnzoomSeconds = 0.3;
constexpr double kTurnBackSeconds = 0.3;
// A layout "animation" short enough to land at once, so only its completion waits.
constexpr double kLayoutSeconds = 0.0001;

bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The file a local address names, or nothing for a network or empty address.
std::optional<std::string> localPath(const std::string& url)
{
    if (startsWith(url, "file://"))
        return url.substr(7);
    if (startsWith(url, "/"))
        return url;
    return std::nullopt;
}

// Local pictures are read only from the app's own folders.
bool isInsideAppFolders(const std::string& path)
{
    std::error_code ec;
    // Resolves links and ".." before comparing, so a path such as "/docs/../other/x" is judged as
    // "/other/x". The file need not exist.
    auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    auto& paths = os::Environment::current().paths();
    for (const std::string& folder : { paths.documents(), paths.caches(), paths.temporary(), paths.resources() }) {
        if (folder.empty())
            continue;
        auto base = std::filesystem::weakly_canonical(folder, ec);
        if (ec)
            continue;
        // Compares whole path components, so "/a/doc" does not count as a parent of "/a/docs/x".
        // The second test rejects the folder itself, since a picture has to lie below it.
        auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
        if (b == base.end() && f != file.end())
            return true;
    }
    return false;
}

// Returns nullptr both when the file cannot be read and when its bytes do not decode; callers
// treat the two alike.
ui::ImagePtr readPicture(const std::string& path)
{
    auto bytes = os::file::read(path);
    return bytes ? ui::Image::decode(*bytes) : nullptr;
}

} // namespace

FSImageView::FSImageView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::black());
    setOpaque(true);
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Touches stay off until a picture is shown; setImage() and handleLoaded() turn them on.
    setUserInteractionEnabled(false);

    ui::Rect b = bounds();
    scrollView_ = FSImageScrollView::create(b);
    scrollView_->setOpaque(true);
    addSubview(scrollView_);

    imageView_ = ui::ImageView::create(b);
    imageView_->setOpaque(true);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The scroll view's zoomView() finds the picture view by this tag; without it there would be
    // nothing to zoom.
    imageView_->setTag(FSImageScrollView::kImageViewTag);
    scrollView_->addSubview(imageView_);

    activityView_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    activityView_->setFrame(
        { std::floor(b.width() / 2) - kSpinnerSize / 2, std::floor(b.height() / 2), kSpinnerSize, kSpinnerSize });
    activityView_->setAutoresizingMask(
        ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    addSubview(activityView_);

    saveButton_ = ui::Button::create(ui::ButtonType::Custom, { {}, kSaveButtonSize });
    saveButton_->layer().borderWidth = 1;
    saveButton_->layer().borderColor = ui::Color::lightGray();
    saveButton_->layer().cornerRadius = 5;
    saveButton_->setClipsToBounds(true);
    saveButton_->setTitle("保存");
    saveButton_->setTitleColor(ui::Color::white());
    // A dim ground of its own: the white title stays readable over a light picture.
    saveButton_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    addSubview(saveButton_);
}

// Withdraws the scheduled tap and the item's download. The loader is looked up with
// existingInstance(), so tearing down a page never creates one.
FSImageView::~FSImageView()
{
    if (pendingTap_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(pendingTap_);
    if (image_ && !image_->URL().empty()) {
        if (auto loader = FSImageLoader::existingInstance())
            loader->cancelRequestForUrl(image_->URL());
    }
}

std::shared_ptr<FSImageView> FSImageView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<FSImageView>(frame);
    // Done after make_shared because setup() shares the page with its delegate slot and callbacks,
    // and inside the constructor no shared_ptr owns it yet.
    view->setup();
    return view;
}

void FSImageView::setup()
{
    auto self = os::sharedSelf(this);
    scrollView_->setDelegate(self);
    saveButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](FSImageView& page) { page.saveImage(); }));
    rotateGesture_ = std::make_shared<RotateGesture>(
        os::bindWeak(this, [](FSImageView& page, ui::GestureRecognizer&) { page.rotationChanged(); }));
    addGestureRecognizer(rotateGesture_);
}

// --- Items ---------------------------------------------------------------------------

void FSImageView::setImage(const std::shared_ptr<FSImage>& item)
{
    if (!item || item == image_)
        return;
    // The earlier item's download is no longer wanted here. A background file read cannot be
    // withdrawn this way; its answer is dropped later by the item check in handleLoaded() or
    // handleFailed().
    if (image_ && !image_->URL().empty()) {
        if (auto loader = FSImageLoader::existingInstance())
            loader->cancelRequestForUrl(image_->URL());
    }
    image_ = item;
    // Selected means "already saved", which was true of the earlier item only.
    saveButton_->setSelected(false);
    // The zoom must go before the new picture is laid out, since layoutSubviews() refits the area
    // only at scale 1.
    if (scrollView_->zoomScale() > 1)
        scrollView_->setZoomScale(1, false);

    // What was settled before this call returns; anything else arrives later.
    enum class Outcome { Pending, Shown, Failed };
    Outcome outcome = Outcome::Pending;
    if (auto picture = item->image()) {
        setupImageViewWithImage(picture);
        outcome = Outcome::Shown;
    } else if (auto path = localPath(item->URL())) {
        std::error_code ec;
        auto size = std::filesystem::file_size(*path, ec);
        // file_size() also serves as the existence check: a missing file, or one outside the app's
        // folders, fails before anything is read.
        if (ec || !isInsideAppFolders(*path)) {
            outcome = Outcome::Failed;
        } else if (size < kBackgroundReadSize) {
            auto picture = readPicture(*path);
            outcome = picture ? Outcome::Shown : Outcome::Failed;
            if (picture)
                setupImageViewWithImage(picture);
        } else {
            // From 1048576 bytes on, the read leaves this thread and the outcome stays Pending; a
            // file of 1048575 bytes is still read in place.
            loadLocalFile(*path);
        }
    } else {
        // A cached picture or a missing address answers at once.
        bool answered = false;
        ui::ImagePtr answer;
        auto weak = os::weakSelf(this);
        std::weak_ptr<FSImage> weakItem = item;
        // The callback captures answered and answer by reference, and they die when this call
        // returns. The shared flag tells it whether they still exist: while true it just stores
        // the answer, afterwards it goes through the weak pointers instead.
        auto inCall = std::make_shared<bool>(true);
        FSImageLoader::sharedInstance()->loadImageForURL(
            item->URL(), [&answered, &answer, inCall, weak, weakItem](ui::ImagePtr picture, const auto&) {
                if (*inCall) {
                    answered = true;
                    answer = std::move(picture);
                    return;
                }
                auto self = weak.lock();
                auto forItem = weakItem.lock();
                if (!self || !forItem)
                    return;
                if (picture)
                    self->handleLoaded(forItem, picture);
                else
                    self->handleFailed(forItem);
            });
        *inCall = false;
        // An immediate answer is shown through the switch below, without the fade that
        // handleLoaded() gives to late ones.
        if (answered) {
            outcome = answer ? Outcome::Shown : Outcome::Failed;
            if (answer)
                setupImageViewWithImage(answer);
        }
    }

    switch (outcome) {
    case Outcome::Shown:
        activityView_->stopAnimating();
        setUserInteractionEnabled(true);
        loading_ = false;
        layoutScrollViewAnimated(false);
        // Posted last, so listeners find the page laid out, touchable and no longer loading.
        postDidFinishLoading(false);
        break;
    case Outcome::Failed:
        handleFailed(item);
        break;
    case Outcome::Pending:
        // A reused page goes on showing its earlier picture until this one arrives.
        loading_ = true;
        activityView_->startAnimating();
        setUserInteractionEnabled(false);
        // Refits the earlier picture if there is one; with no picture the fitted area is empty and
        // the layout does nothing.
        layoutScrollViewAnimated(false);
        break;
    }
}

void FSImageView::loadLocalFile(const std::string& path)
{
    auto weak = os::weakSelf(this);
    std::weak_ptr<FSImage> weakItem = image_;
    // Fetched here so the worker needs nothing but this pointer to post back. Reading and decoding
    // happen on the worker; the page and item are touched only in the posted step. Both are held
    // weakly, so a pending read keeps neither alive.
    os::RunLoop* loop = &os::Environment::current().runLoop();
    os::WorkQueue::global()->async([weak, weakItem, path, loop] {
        ui::ImagePtr picture = readPicture(path);
        loop->post([weak, weakItem, picture] {
            auto self = weak.lock();
            auto item = weakItem.lock();
            if (!self || !item)
                return;
            if (picture)
                self->handleLoaded(item, picture);
            else
                self->handleFailed(item);
        });
    });
}

void FSImageView::setupImageViewWithImage(ui::ImagePtr picture)
{
    // Pictures are laid out upright: a turned picture keeps its pixels, marked upright.
    if (picture && picture->orientation() != ui::Image::Orientation::Up) {
        // If the upright copy cannot be made, the picture is shown as it came.
        if (auto upright = ui::Image::create(picture->pixelWidth(), picture->pixelHeight(), 1, picture->pixels()))
            picture = upright;
    }
    imageView_->setImage(std::move(picture));
}

void FSImageView::handleLoaded(const std::shared_ptr<FSImage>& item, ui::ImagePtr picture)
{
    // The page may have been given another item while this one loaded; its picture must not
    // replace the newer one.
    if (item != image_)
        return;
    activityView_->stopAnimating();
    setupImageViewWithImage(std::move(picture));
    layoutScrollViewAnimated(false);
    // Made transparent only after the layout, so the picture fades in at its final place instead
    // of moving while it appears.
    setAlpha(0);
    ui::View::animate(
        kFadeInSeconds, ui::AnimationCurve::EaseOut, os::bindWeak(this, [](FSImageView& self) { self.setAlpha(1); }));
    setUserInteractionEnabled(true);
    loading_ = false;
    postDidFinishLoading(false);
}

void FSImageView::handleFailed(const std::shared_ptr<FSImage>& item)
{
    if (item != image_)
        return;
    // The error picture goes in before the layout because the fitted area is computed from
    // whatever picture the image view holds.
    imageView_->setImage(FSPlaceholderImages::errorImage());
    // Besides informing the item's other users, this keeps saveImage() from storing the error
    // picture.
    item->setFailed(true);
    layoutScrollViewAnimated(false);
    setUserInteractionEnabled(false);
    activityView_->stopAnimating();
    loading_ = false;
    postDidFinishLoading(true);
}

void FSImageView::postDidFinishLoading(bool failed)
{
    os::Environment::current().notificationCenter().post(
        kFSImageViewerDidFinishLoading, this, FSImageViewerLoadingInfo { image_, failed });
}

void FSImageView::prepareForReuse()
{
    // Only the slot tag is cleared. The item and its picture stay, so getting the same item again
    // needs no new load.
    setTag(-1);
}

void FSImageView::changeBackgroundColor(const ui::Color& color)
{
    // The page, the scroll view and the picture view each paint their own ground, so changing just
    // one would leave patches of the old colour.
    setBackgroundColor(color);
    imageView_->setBackgroundColor(color);
    scrollView_->setBackgroundColor(color);
}

// --- Layout and zoom -----------------------------------------------------------------

ui::Rect FSImageView::fittedAreaFrame() const
{
    auto picture = imageView_->image();
    ui::Size page = bounds().size;
    // An empty rectangle stands for "nothing to fit" and also keeps the divisions below away from
    // zero.
    if (!picture || page.width <= 0 || page.height <= 0)
        return {};
    ui::Size size = picture->size();
    if (size.width <= 0 || size.height <= 0)
        return {};
    // The larger ratio decides, so the whole picture fits. On a 320 x 480 page a 1600 x 1200
    // picture has ratios 5 and 2.5; dividing by 5 gives 320 x 240, placed at (0, 120). A 160 x 120
    // picture has a factor of 0.5 and is enlarged to the same size.
    double factor = std::max(size.width / page.width, size.height / page.height);
    ui::Size fitted { std::floor(size.width / factor), std::floor(size.height / factor) };
    return { std::floor((page.width - fitted.width) / 2), std::floor((page.height - fitted.height) / 2), fitted.width,
        fitted.height };
}

void FSImageView::layoutScrollViewAnimated(bool animated)
{
    ui::Rect area = fittedAreaFrame();
    if (area.isEmpty())
        return;
    auto apply = os::bindWeak(this, [area](FSImageView& self) {
        self.scrollView_->setFrame(area);
        // A picture view under a transform keeps its frame; only an untransformed one is set to
        // fill the area.
        if (self.imageView_->transform().isIdentity())
            self.imageView_->setFrame({ { 0, 0 }, area.size });
        self.scrollView_->setContentSize(area.size);
        self.scrollView_->setContentOffset({ 0, 0 });
    });
    if (animated)
        ui::View::animate(kLayoutSeconds, apply);
    else
        apply();
}

void FSImageView::layoutSubviews()
{
    // A refit resets the scroll offset and shrinks the area, which would throw away the position
    // in a zoomed picture.
    if (scrollView_->zoomScale() == 1)
        layoutScrollViewAnimated(true);
    ui::Rect b = bounds();
    // On a 320 x 480 page the button lands at (230, 414), ending 20 from the right and 22 above
    // the bottom.
    saveButton_->setFrame({ b.width() - kSaveButtonRight - kSaveButtonSize.width, b.height() - kSaveButtonAboveBottom,
        kSaveButtonSize.width, kSaveButtonSize.height });
}

void FSImageView::centreZoomedArea()
{
    ui::Rect picture = imageView_->frame();
    ui::Size page = bounds().size;
    // The area grows with the zoomed picture but stops at the page's edges. A 320 x 240 picture
    // zoomed 2.5 times measures 800 x 600, so on a 320 x 480 page the area becomes the full page
    // at (0, 0).
    double width = std::min(picture.maxX(), page.width);
    double height = std::min(picture.maxY(), page.height);
    ui::Rect old = scrollView_->frame();
    ui::Rect area { std::floor((page.width - width) / 2), std::floor((page.height - height) / 2), width, height };
    if (area == old)
        return;
    scrollView_->setFrame(area);
    // The picture stays where it was on screen while its area grows around it.
    ui::Point offset = scrollView_->contentOffset();
    // If the area's top moves from 120 to 0, an offset of 150 becomes 30: the picture's top was at
    // 120 - 150 = -30 on the page and still is. An offset below 120 would turn negative and is
    // held at 0.
    offset.x = std::max(0.0, offset.x - (old.origin.x - area.origin.x));
    offset.y = std::max(0.0, offset.y - (old.origin.y - area.origin.y));
    scrollView_->setContentOffset(offset);
}

ui::View* FSImageView::viewForZoomingInScrollView(ui::ScrollView&)
{
    return scrollView_->zoomView();
}

void FSImageView::scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double scale)
{
    // Reached after a zoom ends: back at the fitted size the area is refitted, otherwise it is
    // widened to use the page.
    if (scale <= 1)
        layoutScrollViewAnimated(true);
    else
        centreZoomedArea();
}

void FSImageView::killScrollViewZoom()
{
    if (!imageView_->image())
        return;
    // Works in two steps: the area first shrinks to the fitted frame, then the completion resets
    // the scale. The picture's frame is set after the scale, from bounds that by then have the
    // fitted size. The closing layout computes the area afresh, so a page resized during the
    // animation still ends up right.
    ui::Rect area = fittedAreaFrame();
    ui::View::animate(kUnzoomSeconds,
        os::bindWeak(this, [area](FSImageView& self) { self.scrollView_->setFrame(area); }),
        os::bindWeak(this, [](FSImageView& self, bool) {
            self.scrollView_->setZoomScale(1, false);
            self.imageView_->setFrame({ { 0, 0 }, self.scrollView_->bounds().size });
            self.layoutScrollViewAnimated(false);
        }));
}

void FSImageView::rotateToOrientation()
{
    if (scrollView_->zoomScale() > 1)
        centreZoomedArea();
    else
        layoutScrollViewAnimated(false);
}

// --- Touches and turns ---------------------------------------------------------------

void FSImageView::touchesEnded(const ui::TouchList& touches, const ui::Event&)
{
    // The scroll view covers just the fitted area, so taps on the margins around the picture
    // arrive here.
    if (touches.empty() || touches.front()->tapCount != 1)
        return;
    scheduleOutsideTap();
}

void FSImageView::scheduleOutsideTap()
{
    auto& loop = os::Environment::current().runLoop();
    if (pendingTap_)
        loop.cancel(pendingTap_);
    // Uses the same delay and sender as a tap on the picture, so the viewer handles both alike. A
    // further single tap restarts the wait.
    pendingTap_ = loop.schedule(FSImageScrollView::kTapDelay, os::bindWeak(this, [](FSImageView& self) {
        self.pendingTap_ = 0;
        os::Environment::current().notificationCenter().post(kFSImageViewerToggleBars, &self);
    }));
}

void FSImageView::rotationChanged()
{
    double angle = rotateGesture_->rotation();
    switch (rotateGesture_->state()) {
    case ui::GestureState::Began:
        beginRadians_ = angle;
        setTransform(ui::AffineTransform::rotation(angle));
        break;
    case ui::GestureState::Changed:
        setTransform(ui::AffineTransform::rotation(beginRadians_ + angle));
        break;
    // Any state other than Began or Changed turns the page back. The completion sets the identity
    // once more, so the page ends upright whatever the animation left behind.
    default: {
        ui::View::animate(kTurnBackSeconds,
            os::bindWeak(this, [](FSImageView& self) { self.setTransform(ui::AffineTransform::identity()); }),
            os::bindWeak(this, [](FSImageView& self, bool) { self.setTransform(ui::AffineTransform::identity()); }));
        break;
    }
    }
}

// --- Saving --------------------------------------------------------------------------

void FSImageView::saveImage()
{
    // A picture already saved from this page gets a message instead of a second copy in the album.
    if (saveButton_->isSelected()) {
        Tips::showTipsAutoHidden("已保存到相册");
        return;
    }
    auto picture = imageView_->image();
    // Only the item's own picture is saved: not the error picture, nor an
    // earlier item's picture still shown while this one loads.
    if (!picture || loading_ || !image_ || image_->didFail())
        return;
    auto weak = os::weakSelf(this);
    std::weak_ptr<FSImage> weakItem = image_;
    services::PhotoAlbum::shared()->saveImage(picture, [weak, weakItem](bool saved, const std::string&) {
        if (!saved) {
            Tips::showTipsAutoHidden("保存失败");
            return;
        }
        // The answer may come after the page has moved on, so the button is marked only if the
        // page still shows the saved item. The success message appears either way, because the
        // picture did reach the album.
        auto self = weak.lock();
        auto item = weakItem.lock();
        if (self && item && item == self->image_)
            self->saveButton_->setSelected(true);
        Tips::showTipsAutoHidden("成功保存到相册");
    });
}
