/*
 * Drives a full-screen pager over an image source, with one slot per picture but page views only
 * around the current one. moveToImageAtIndex is the central step: it sets pageIndex_, releases far
 * pages, loads the neighbours and scrolls. Swipes reach it through the scroll callbacks, which
 * first update pageIndex_ and the title, then slide the frames, and settle on a page when
 * deceleration ends. Frames depend on pageIndex_, so a change of index needs a new layout
 * afterwards. Taps and finished loads arrive as notifications and are accepted only from this
 * viewer's own pages.
 */
#include "FSImageViewerViewController.h"

#include "FSBasicImageSource.h"
#include "FSImage.h"
#include "FSImageLoader.h"
#include "FSImageSource.h"
#include "FSImageTitleView.h"
#include "FSImageView.h"

#include "kit/app/AppControllers.h"
#include "kit/category/UIViewController+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/StringTable.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBarsSeconds = 0.3;
constexpr double kRelayoutSeconds = 0.1;

struct BundleTexts {
    os::StringTable table = os::StringTable::loadResource("Localizable");
};

// The package's text for `key` (its "Localizable" table, read once), else the key itself.
std::string bundleText(const std::string& key)
{
    return os::Environment::current().singleton<BundleTexts>()->table.lookup(key).value_or(key);
}

// Fills each "%i" (or "%d") of `format` with the next number.
std::string formatNumbers(const std::string& format, std::initializer_list<long> numbers)
{
    std::string out;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Numbers are taken in order of appearance: "%i of %i" with 3 and 12 gives "3 of 12". Once
        // they run out, further placeholders are copied as they stand, as is a "%" followed by
        // anything else, so a translated text cannot reorder the numbers.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'i' || format[i + 1] == 'd')
            && next != numbers.end()) {
            out += std::to_string(*next++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

FSImageViewerViewController::FSImageViewerViewController(std::shared_ptr<FSImageSource> imageSource, long imageIndex)
    : imageSource_(std::move(imageSource))
    , pageIndex_(imageIndex)
{
    // A null source becomes an empty one, so the later methods can ask it for items without a null
    // check.
    if (!imageSource_)
        imageSource_ = FSBasicImageSource::initWithImages({});
    setHidesBottomBarWhenPushed(true);
    observeNotifications();
}

FSImageViewerViewController::~FSImageViewerViewController()
{
    if (scrollView_)
        scrollView_->setDelegate({});
    // The handlers capture a raw this, so both tokens are dropped before the rest of the teardown
    // runs.
    toggleToken_.reset();
    loadedToken_.reset();
    if (auto loader = FSImageLoader::existingInstance())
        loader->cancelAllRequests();
    if (os::Environment::exists())
        AppControllers::removeController(this);
}

std::shared_ptr<FSImageViewerViewController> FSImageViewerViewController::initWithImageSource(
    std::shared_ptr<FSImageSource> imageSource, long imageIndex)
{
    auto viewer = std::make_shared<FSImageViewerViewController>(std::move(imageSource), imageIndex);
    // Registration needs the shared pointer, which exists only after construction, so it happens
    // here and not in the constructor.
    AppControllers::addController(viewer);
    return viewer;
}

void FSImageViewerViewController::observeNotifications()
{
    // The tokens go with the viewer, so the handlers never outlive it.
    auto& centre = os::Environment::current().notificationCenter();
    toggleToken_ = centre.addObserver(kFSImageViewerToggleBars, nullptr, [this](const os::Notification& n) {
        if (ownsPage(n.sender))
            toggleBarsNotification();
    });
    loadedToken_ = centre.addObserver(kFSImageViewerDidFinishLoading, nullptr, [this](const os::Notification& n) {
        // The pointer form of any_cast gives null for a payload of another type, so such a
        // notification is ignored instead of throwing.
        auto* info = std::any_cast<FSImageViewerLoadingInfo>(&n.object);
        if (info && ownsPage(n.sender))
            imageViewDidFinishLoading(info->image, info->failed);
    });
}

bool FSImageViewerViewController::ownsPage(const void* sender) const
{
    // Compares addresses only; the sender is never dereferenced. Empty slots hold nullptr, so a
    // null sender has to be refused first or it would match one of them. Before viewDidLoad there
    // are no slots and no sender matches.
    return sender
        && std::any_of(imageViews_.begin(), imageViews_.end(), [sender](auto& v) { return v.get() == sender; });
}

// --- View ----------------------------------------------------------------------------

void FSImageViewerViewController::loadView()
{
    auto view = ui::View::create(ui::Screen::bounds());
    view->setBackgroundColor(ui::Color::black());
    setView(view);
}

void FSImageViewerViewController::viewDidLoad()
{
    auto& root = *view();
    root.setBackgroundColor(ui::Color::black());

    scrollView_ = ui::ScrollView::create(root.bounds());
    scrollView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    scrollView_->setDelegate(os::sharedSelf(this));
    scrollView_->setPagingEnabled(true);
    scrollView_->setScrollEnabled(true);
    scrollView_->setDirectionalLockEnabled(true);
    scrollView_->setBounces(true);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setClipsToBounds(true);
    scrollView_->setBackgroundColor(ui::Color::black());
    root.addSubview(scrollView_);

    ui::Rect b = root.bounds();
    // The caption strip starts just below the bottom edge; viewWillAppear moves it up by its own
    // height into view.
    titleView_ = FSImageTitleView::create({ 0, b.height(), b.width(), FSImageTitleView::kHeight });
    root.addSubview(titleView_);

    // The source is counted once, here, and that fixes the number of slots. A negative count is
    // raised to 0, since the cast to size_t would turn it into a huge size.
    long count = imageSource_ ? std::max(0L, imageSource_->numberOfImages()) : 0;
    imageViews_.assign(static_cast<std::size_t>(count), nullptr);
}

void FSImageViewerViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    AppControllers::addController(sharedController());
    ui::Rect b = view()->bounds();
    // One page width per slot: five pictures on a 320 point wide view give a content width of
    // 1600. The gap between pages is not part of it.
    ui::Size content { b.width() * static_cast<double>(imageViews_.size()), b.height() };
    if (!(scrollView_->contentSize() == content))
        scrollView_->setContentSize(content);
    titleView_->setFrame({ 0, b.height() - FSImageTitleView::kHeight, b.width(), FSImageTitleView::kHeight });
    // Loads the first pages, which is why the content size is set beforehand. A starting index
    // outside the slots leaves the pager without pages.
    moveToImageAtIndex(pageIndex_, false);
}

std::optional<ui::StatusBarStyle> FSImageViewerViewController::preferredStatusBarStyle() const
{
    return ui::StatusBarStyle::LightContent;
}

// --- Paging --------------------------------------------------------------------------

ui::Rect FSImageViewerViewController::frameForPage(long page) const
{
    ui::Size size = scrollView_->bounds().size;
    // Scroll positions stay at whole multiples of the width; only the neighbours are pushed
    // outwards. With a width of 320 and pageIndex_ 2, page 1 sits at 290, page 2 at 640 and page 3
    // at 990. The result is valid only until pageIndex_ changes.
    double x = size.width * static_cast<double>(page);
    if (page < pageIndex_)
        x -= kPageGap;
    else if (page > pageIndex_)
        x += kPageGap;
    return { x, 0, size.width, size.height };
}

void FSImageViewerViewController::setViewState()
{
    long count = static_cast<long>(imageViews_.size());
    // The index counts from 0 and the title from 1, so index 0 of 5 pictures reads "1 of 5" in the
    // untranslated text.
    setTitle(formatNumbers(bundleText("%i of %i"), { pageIndex_ + 1, count }));
    auto item = imageSource_->objectAtIndexedSubscript(pageIndex_);
    titleView_->setText(item ? item->title() : std::string());
}

void FSImageViewerViewController::moveToImageAtIndex(long index, bool animated)
{
    // Asking for the view makes sure it is loaded, because the slots and the scroll view are
    // created in viewDidLoad. Without it, an early call would find no slots and be ignored.
    view();
    if (index < 0 || index >= static_cast<long>(imageViews_.size()))
        return;
    // Must come before the pages are loaded, since frameForPage places them relative to
    // pageIndex_.
    pageIndex_ = index;
    setViewState();

    for (std::size_t slot = 0; slot < imageViews_.size(); ++slot) {
        auto& page = imageViews_[slot];
        if (!page)
            continue;
        // Pages more than one step away leave the scroll view but keep their slot. Having no
        // superview is what marks them as spare for loadScrollViewWithPage below, so this loop has
        // to run before the three loads.
        if (std::labs(static_cast<long>(slot) - index) > 1) {
            page->prepareForReuse();
            page->removeFromSuperview();
        } else {
            page->setTag(0);
        }
    }
    loadScrollViewWithPage(index - 1);
    loadScrollViewWithPage(index);
    loadScrollViewWithPage(index + 1);

    ui::Size size = scrollView_->bounds().size;
    scrollView_->scrollRectToVisible({ size.width * static_cast<double>(index), 0, size.width, size.height }, animated);

    auto item = imageSource_->objectAtIndexedSubscript(index);
    // A picture that has already failed to load is presented with its bars showing, even if they
    // were hidden before.
    if (item && item->didFail())
        setBarsHidden(false, true);
    // Only the neighbours lose their zoom; the page being shown keeps its own.
    for (long neighbour : { index - 1, index + 1 }) {
        if (neighbour >= 0 && neighbour < static_cast<long>(imageViews_.size()) && imageViews_[neighbour])
            imageViews_[neighbour]->killScrollViewZoom();
    }
}

void FSImageViewerViewController::loadScrollViewWithPage(long page)
{
    if (page < 0 || page >= static_cast<long>(imageViews_.size()))
        return;
    auto& slot = imageViews_[static_cast<std::size_t>(page)];
    if (!slot) {
        // Looks for a view released by moveToImageAtIndex before creating another. Moving from
        // page 2 to 3 with views in slots 1 to 3 releases slot 1, and slot 4 then takes over that
        // view.
        auto spare = std::find_if(imageViews_.begin(), imageViews_.end(),
            [](const std::shared_ptr<FSImageView>& v) { return v && !v->superview(); });
        if (spare != imageViews_.end()) {
            (*spare)->setTag(static_cast<int>(spare - imageViews_.begin()));
            // The slot is empty here, so the swap leaves nullptr behind in the old place and a
            // view never belongs to two slots.
            std::swap(*spare, slot);
        } else {
            slot = FSImageView::initWithFrame({ {}, scrollView_->bounds().size });
            slot->setBackgroundColor(ui::Color::black());
        }
    }
    auto pageView = slot;
    // Runs for a view already in its slot too, so every load hands it the source's current item
    // and a fresh frame.
    pageView->setImage(imageSource_->objectAtIndexedSubscript(page));
    if (pageView->superview() != scrollView_.get())
        scrollView_->addSubview(pageView);
    pageView->setFrame(frameForPage(page));
}

long FSImageViewerViewController::centerImageIndex() const
{
    double width = scrollView_->bounds().width();
    // Without a width there is no page to compute, and the division below would give a value that
    // cannot be converted to long.
    if (width <= 0)
        return pageIndex_;
    // The index changes when a page is half way in. At width 320, offset 479 still gives 1 and
    // offset 480 gives 2, while offset 0 gives 0.
    return static_cast<long>(std::floor((scrollView_->contentOffset().x - width / 2) / width)) + 1;
}

void FSImageViewerViewController::layoutScrollViewSubviews()
{
    long index = centerImageIndex();
    for (long page = index - 1; page <= index + 1; ++page) {
        if (page < 0 || page >= static_cast<long>(imageViews_.size()))
            continue;
        auto& slot = imageViews_[static_cast<std::size_t>(page)];
        // A page loaded here is put straight at its target, so the frame comparison below skips it
        // and only pages already on screen slide.
        if (!slot || slot->superview() != scrollView_.get())
            loadScrollViewWithPage(page);
        auto pageView = imageViews_[static_cast<std::size_t>(page)];
        ui::Rect target = frameForPage(page);
        if (pageView->frame() == target)
            continue;
        // Held weakly so that the animation does not keep a page view alive.
        std::weak_ptr<FSImageView> weak = pageView;
        ui::View::animate(kRelayoutSeconds, [weak, target] {
            if (auto v = weak.lock())
                v->setFrame(target);
        });
    }
}

void FSImageViewerViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    long index = centerImageIndex();
    // Pulling more than half a page past either end gives an index outside the slots, which is
    // ignored.
    if (index < 0 || index >= static_cast<long>(imageViews_.size()) || index == pageIndex_ || rotating_)
        return;
    pageIndex_ = index;
    setViewState();
    // While the finger is down only the index and title change; moving the frames then would shift
    // the page under the touch. scrollViewWillBeginDecelerating does it after release.
    if (!scrollView.isTracking())
        layoutScrollViewSubviews();
}

void FSImageViewerViewController::scrollViewWillBeginDecelerating(ui::ScrollView&)
{
    layoutScrollViewSubviews();
}

void FSImageViewerViewController::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    // Scrolling itself only adds pages; this call is what releases the ones left behind.
    moveToImageAtIndex(centerImageIndex(), true);
}

// --- Bars ----------------------------------------------------------------------------

void FSImageViewerViewController::setBarsHidden(bool hidden, bool animated)
{
    // Only a repeated hide is skipped. A repeated show goes through again and reapplies the bar
    // and caption state.
    if (hidden && barsHidden_)
        return;
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(hidden, animated);
    ui::View::animate(kBarsSeconds, [this] {
        view()->setBackgroundColor(ui::Color::black());
        scrollView_->setBackgroundColor(ui::Color::black());
        for (auto& page : imageViews_) {
            if (page)
                page->changeBackgroundColor(ui::Color::black());
        }
    });
    titleView_->hideView(hidden);
    barsHidden_ = hidden;
}

void FSImageViewerViewController::setStatusBarHidden(bool hidden)
{
    // setBarsHidden does not touch the status bar, so a caller who wants it changed as well has to
    // call this too.
    ui::Application::shared().setStatusBarHidden(hidden, ui::StatusBarAnimation::Fade);
}

void FSImageViewerViewController::toggleBarsNotification()
{
    setBarsHidden(!barsHidden_, true);
}

void FSImageViewerViewController::imageViewDidFinishLoading(const std::shared_ptr<FSImage>& image, bool failed)
{
    long index = centerImageIndex();
    // Neighbours load as well, so the title and the bars react only when the finished picture is
    // the centred one.
    if (image && image == imageSource_->objectAtIndexedSubscript(index)) {
        if (failed && barsHidden_)
            setBarsHidden(false, true);
        setViewState();
    }
    // Applies to whichever page finished, and comes last, so it also hides bars that a failure has
    // just brought up.
    if (hiddenBar_)
        setBarsHidden(true, false);
}

void FSImageViewerViewController::done()
{
    dismissViewController(true);
}

void FSImageViewerViewController::closeViewController()
{
    UIViewControllerORV::closeViewController(*this);
}
