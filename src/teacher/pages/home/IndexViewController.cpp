#include "IndexViewController.h"

#include "IndexGridView.h"
#include "IndexNewsView.h"
#include "IndexUserInfoView.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shared/api/ApiIndex.h"
#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"
#include "shared/view/PhotoPageControlView.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kNavBackgroundHeight = 64;

} // namespace

std::shared_ptr<IndexViewController> IndexViewController::openWithIndexViewController(
    const std::shared_ptr<ui::ViewController>& from)
{
    auto page = create<IndexViewController>();
    if (from && from->navigationController())
        from->navigationController()->pushViewController(page, true);
    return page;
}

double IndexViewController::wallSeconds()
{
    return std::floor(os::Environment::current().clock().wallTime());
}

void IndexViewController::init()
{
    BCTabSubViewController::init();
    nextTime_ = wallSeconds() + kReloadInterval;
    responseNotify({ "DynamicDetailViewAddNiceNotify", "DynamicDetailViewControllerNotify", "ReFreshPersonalDataView" },
        [this](const os::Notification&) { markIndexViewRefreshData(); });
}

void IndexViewController::loadView()
{
    BCTabSubViewController::loadView();
    auto f = view()->frame();
    f.size.height = ui::Screen::kHeight - tabBarHeight();
    view()->setFrame(f);
}

void IndexViewController::viewDidLoad()
{
    BCTabSubViewController::viewDidLoad();
    navigationItem().setLeftBarButtonItem(nullptr);
    userInfoView_ = IndexUserInfoView::create();
    navigationItem().setTitleView(userInfoView_);

    auto self = os::sharedSelf(this);
    const ui::Rect bounds = view()->bounds();
    bgView_ = ui::ImageView::create(bounds);
    bgView_->setBackgroundColor(NSStringConversion::toColor("#EEEEEE"));
    view()->addSubview(bgView_);

    scrollView_ = ui::ScrollView::create(bounds);
    scrollView_->setDelegate(self);
    view()->addSubview(scrollView_);
    const double width = scrollView_->frame().size.width;

    adView_ = PhotoPageControlView::create();
    adView_->setDelegate(self);
    scrollView_->addSubview(adView_);

    gridView_ = IndexGridView::create({ 0, adView_->frame().maxY(), width, 0 });
    scrollView_->addSubview(gridView_);

    dynamicTitle_ = ui::Label::create({ 25, gridView_->frame().maxY(), width - 20, 38 });
    dynamicTitle_->setFont(ui::Font::systemFont(14));
    dynamicTitle_->setTextColor(NSStringConversion::toColor("#666666"));
    dynamicTitle_->setBackgroundColor(ui::Color::clear());
    dynamicTitle_->setText("校园新闻");
    scrollView_->addSubview(dynamicTitle_);

    newsListView_ = ListView::create<IndexNewsView>({ 0, dynamicTitle_->frame().maxY(), width, 0 });
    newsListView_->setCtrl(self);
    scrollView_->addSubview(newsListView_);

    scrollView_->setContentSize({ width, newsListView_->frame().maxY() + 10 });

    navBackground_ = ui::View::create({ 0, 0, ui::Screen::kWidth, kNavBackgroundHeight });
    navBackground_->setBackgroundColor(Setting::themeColor());
    navBackground_->setHidden(true);
    view()->addSubview(navBackground_);

    loadUserHomePageData();
}

void IndexViewController::viewWillAppear(bool animated)
{
    BCTabSubViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar();
        bar.setShadowImage(ui::ImagePtr());
        bar.setTranslucent(true);
        applyBarColour();
        // Under a translucent bar the page starts at the top of its
        // navigation, so the carousel shows through the clear bar.
        if (const auto& navigationView = navigation->viewIfLoaded()) {
            auto f = navigationView->bounds();
            f.origin = {};
            view()->setFrame(f);
        }
    }
    if (!lastLoadDataSuccess_)
        loadUserHomePageData();
    const double now = wallSeconds();
    if (now >= nextTime_) {
        loadUserHomePageData();
        nextTime_ = now + kReloadInterval;
    }
}

void IndexViewController::viewWillDisappear(bool animated)
{
    BCTabSubViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar();
        bar.setTranslucent(false);
        bar.setBackgroundImage(imageWithBgColor(NSStringConversion::toColor("00D186")));
    }
}

void IndexViewController::markIndexViewRefreshData()
{
    loadUserHomePageData();
}

void IndexViewController::loadUserHomePageData()
{
    indexDataLoader_ = ApiIndex::getProviderHomePage(
        os::bindWeak(this, [](IndexViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            self.onHomePageReply(result);
        }));
}

void IndexViewController::onHomePageReply(const DataResultPtr& result)
{
    if (!result)
        return;
    if (result->hasError()) {
        Tips::showTipsAutoHidden(result->message());
        return;
    }
    lastLoadDataSuccess_ = true;
    const auto& detail = result->detailinfo();
    if (isViewLoaded())
        userInfoView_->bindIndexData(detail);
    UserInfo::setHeadImgUrl(detail->getString("headImgUrl"));
    // A reply to a reload asked for before the tab was first shown: the first
    // load of the view fills it.
    if (!isViewLoaded())
        return;
    adView_->setupData(detail->getObject("activityList"));
    gridView_->setupData(detail->getObject("modules"));
    newsListView_->setupData(DataValue(result->items()));
    autoFitScrollViewContentSize();
}

void IndexViewController::autoFitScrollViewContentSize()
{
    auto title = dynamicTitle_->frame();
    title.origin.y = gridView_->frame().maxY();
    dynamicTitle_->setFrame(title);
    auto news = newsListView_->frame();
    news.origin.y = title.maxY();
    newsListView_->setFrame(news);
    scrollView_->setContentSize({ scrollView_->frame().size.width, news.maxY() + 10 });
}

void IndexViewController::onTapPageControlView(PhotoPageControlView&, int, const DataItemPtr& data)
{
    if (!data || data->getString("id").empty())
        return;
    openDynamicDetail(data->getInt("type"), data);
}

void IndexViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    if (auto record = listView.dataOfIndexPath(indexPath))
        openDynamicDetail(1, record);
}

void IndexViewController::openDynamicDetail(int type, const DataItemPtr& record)
{
    DynamicDetailViewController::openDynamicDetailViewControllerWithType(sharedController(), type, record);
}

void IndexViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    myalpha_ = scrollView.contentOffset().y / (ui::Screen::kWidth / 1.618);
    if (navigationController())
        applyBarColour();
}

void IndexViewController::applyBarColour()
{
    if (navBackground_)
        navBackground_->setHidden(myalpha_ < 1);
    if (auto* navigation = navigationController())
        navigation->navigationBar().setBackgroundImage(imageWithBgColor(getColorWithAlpha(myalpha_)));
}

ui::Color IndexViewController::getColorWithAlpha(double alpha)
{
    double a = 0;
    if (alpha >= 1)
        a = 1;
    else if (alpha > 0)
        a = alpha;
    char text[16];
    std::snprintf(text, sizeof text, "#%02X00D186", static_cast<unsigned>(int(a * 255)));
    return NSStringConversion::toColor(text);
}

ui::ImagePtr IndexViewController::imageWithBgColor(const ui::Color& color)
{
    return ui::Image::filled(color);
}
