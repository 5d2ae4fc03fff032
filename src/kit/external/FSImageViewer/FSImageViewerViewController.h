#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

class FSImage;
class FSImageSource;
class FSImageTitleView;
class FSImageView;

// The full-screen picture pager: a black page that swipes sideways through
// its source's pictures, a navigation bar numbering them ("%i of %i") and a
// caption strip; a single tap hides or shows both. At most three page views
// stay in the pager, and page views are reused across slots.
class FSImageViewerViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    // The gap between pages while swiping.
    static constexpr double kPageGap = 30;

    FSImageViewerViewController(std::shared_ptr<FSImageSource> imageSource, long imageIndex);
    ~FSImageViewerViewController() override;
    // Registered as a live page from the start.
    static std::shared_ptr<FSImageViewerViewController> initWithImageSource(
        std::shared_ptr<FSImageSource> imageSource, long imageIndex = 0);
    std::string className() const override { return "FSImageViewerViewController"; }

    const std::shared_ptr<FSImageSource>& imageSource() const { return imageSource_; }
    long currentImageIndex() const { return pageIndex_; }
    // Pages to the picture; an index outside the list is ignored.
    void moveToImageAtIndex(long index, bool animated);
    void setBarsHidden(bool hidden, bool animated);
    bool barsHidden() const { return barsHidden_; }
    // The application's status bar, with a fade.
    void setStatusBarHidden(bool hidden);
    // Keeps the bars hidden: they hide again whenever a page finishes loading.
    bool hiddenBar() const { return hiddenBar_; }
    void setHiddenBar(bool hidden) { hiddenBar_ = hidden; }
    void done();
    // Closes the viewer the kit's way: popped from a stack it shares, else dismissed.
    virtual void closeViewController();

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<FSImageTitleView>& titleView() const { return titleView_; }
    // One slot per picture; nullptr while the slot has no page view.
    const std::vector<std::shared_ptr<FSImageView>>& imageViews() const { return imageViews_; }

    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override;
    void viewWillAppear(bool animated) override;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // A single tap on a page: the bars change over (a subclass may close instead).
    virtual void toggleBarsNotification();
    // A page finished loading its picture.
    virtual void imageViewDidFinishLoading(const std::shared_ptr<FSImage>& image, bool failed);

private:
    void observeNotifications();
    bool ownsPage(const void* sender) const;
    long centerImageIndex() const;
    void setViewState();
    void loadScrollViewWithPage(long page);
    void layoutScrollViewSubviews();
    ui::Rect frameForPage(long page) const;

    std::shared_ptr<FSImageSource> imageSource_;
    long pageIndex_ = 0;
    std::vector<std::shared_ptr<FSImageView>> imageViews_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<FSImageTitleView> titleView_;
    bool rotating_ = false;
    bool barsHidden_ = false;
    bool hiddenBar_ = false;
    os::NotificationCenter::Token toggleToken_;
    os::NotificationCenter::Token loadedToken_;
};
