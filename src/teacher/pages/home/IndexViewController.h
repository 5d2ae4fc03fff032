#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "shared/view/BCTabSubViewController.h"
#include "shared/view/PhotoPageControlViewDelegate.h"

#include <memory>
#include <string>

class DataSilentLoader;
class IndexGridView;
class IndexNewsView;
class IndexUserInfoView;
class PhotoPageControlView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The school-mode home tab: advert carousel, module grid and campus news in
// one scroll, all from "home/getProviderHomePage". The bar carries the school
// and the user's head picture and turns from clear to green as the page
// scrolls. It reloads on every appearance until one load has succeeded, then
// on an appearance at least 600 s after its previous timed reload, and at once
// after a praise, a comment or a saved personal-data form.
class IndexViewController : public BCTabSubViewController,
                            public ui::ScrollViewDelegate,
                            public PhotoPageControlViewDelegate,
                            public ListViewDelegate {
public:
    static constexpr double kReloadInterval = 600;

    // Pushes a new home page, animated, onto `from`'s navigation.
    static std::shared_ptr<IndexViewController> openWithIndexViewController(
        const std::shared_ptr<ui::ViewController>& from);

    void markIndexViewRefreshData();
    void loadUserHomePageData();
    void autoFitScrollViewContentSize();

    void onTapPageControlView(PhotoPageControlView&, int position, const DataItemPtr& data) override;
    void selectedIndexPath(ListView&, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // The bar's colour for a scroll ratio: "#AA00D186" with the opacity.
    static ui::Color getColorWithAlpha(double alpha);
    static ui::ImagePtr imageWithBgColor(const ui::Color& color);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool lastLoadDataSuccess() const { return lastLoadDataSuccess_; }
    double nextTime() const { return nextTime_; }
    double myalpha() const { return myalpha_; }
    const std::shared_ptr<IndexUserInfoView>& userInfoView() const { return userInfoView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<PhotoPageControlView>& adView() const { return adView_; }
    const std::shared_ptr<IndexGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ui::Label>& dynamicTitle() const { return dynamicTitle_; }
    const std::shared_ptr<IndexNewsView>& newsListView() const { return newsListView_; }
    const std::shared_ptr<ui::View>& navBackground() const { return navBackground_; }

protected:
    void init() override;
    void loadView() override;
    void viewDidLoad() override;

private:
    void onHomePageReply(const DataResultPtr& result);
    void applyBarColour();
    void openDynamicDetail(int type, const DataItemPtr& record);
    static double wallSeconds();

    std::shared_ptr<IndexUserInfoView> userInfoView_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<PhotoPageControlView> adView_;
    std::shared_ptr<IndexGridView> gridView_;
    std::shared_ptr<ui::Label> dynamicTitle_;
    std::shared_ptr<IndexNewsView> newsListView_;
    std::shared_ptr<DataSilentLoader> indexDataLoader_;
    bool lastLoadDataSuccess_ = false;
    double nextTime_ = 0;
    std::shared_ptr<ui::View> navBackground_;
    double myalpha_ = 0;
};
