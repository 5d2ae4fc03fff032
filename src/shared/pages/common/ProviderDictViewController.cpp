#include "ProviderDictViewController.h"

#include "shared/pages/dict/DictSearchList.h"
#include "shared/pages/dict/DictViewCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "shared/api/ApiDict.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInputTraits.h"

namespace {

constexpr double kFieldTop = 10;
constexpr double kFieldHeight = 40;
constexpr double kGap = 10;
constexpr double kMaskAlpha = 0.3;
constexpr double kMaskHideSeconds = 0.25;

} // namespace

std::shared_ptr<ProviderDictViewController> ProviderDictViewController::openProviderDictViewController(
    const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<ProviderDictDelagate> delegate, PhoneProof proof)
{
    auto page = create<ProviderDictViewController>();
    page->setDictPlaceholder("输入机构的名称或拼音");
    page->setDelegate(std::move(delegate));
    page->setPhoneProof(std::move(proof));
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

ProviderDictViewController::~ProviderDictViewController()
{
    if (dataLoader_)
        dataLoader_->stopLoading();
}

void ProviderDictViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("选择机构");
    auto self = os::sharedSelf(this);
    const double width = view()->bounds().size.width;
    const double height = view()->bounds().size.height;

    searchField_ = ViewUtil::inputNormal(dictPlaceholder_, { width, kFieldHeight }, self);
    searchField_->setFrame({ 0, kFieldTop, width, kFieldHeight });
    searchField_->setLeftView(ui::View::create({ 0, 0, 10, kFieldHeight }));
    searchField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    searchField_->setBackgroundColor(ui::Color::white());
    view()->addSubview(searchField_);

    const double listTop = searchField_->frame().maxY() + kGap;
    eventLoadingView_ = DictSearchList::addLoadingView(self, *view(), listTop);

    listView_ = ListView::create({ 0, listTop, width, height - listTop });
    listView_->setCtrl(self);
    listView_->setHidden(true);
    auto section = listView_->addSectionWithDataCellClass(DataTableCell::cls<DictViewCell>());
    section->setSectionStatus(SectionDataStatusLoaded);
    view()->addSubview(listView_);

    maskView_ = std::make_shared<ui::Control>();
    maskView_->setFrame({ 0, listTop - kGap, width, height - listTop + kGap });
    maskView_->setBackgroundColor(ui::Color::black());
    maskView_->setHidden(true);
    maskView_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](ProviderDictViewController& page) { page.view()->endEditing(true); }));
    view()->addSubview(maskView_);

    observe(ui::kTextFieldTextDidChangeNotification,
        os::bindWeak(this, [](ProviderDictViewController& page, const os::Notification&) { page.search(); }),
        searchField_.get());
    registerForKeyboardNotifications();
    search();
}

void ProviderDictViewController::search()
{
    if (dataLoader_)
        dataLoader_->stopLoading();
    const std::uint64_t generation = ++searchGeneration_;
    auto answered
        = os::bindWeak(this, [generation](ProviderDictViewController& page, const auto&, const DataResultPtr& reply) {
              // Only the latest search is answered.
              if (generation != page.searchGeneration_)
                  return;
              page.dataLoader_.reset();
              if (reply->hasError()) {
                  page.eventLoadingView_->showErrorText(reply->message());
                  page.eventLoadingView_->setHidden(false);
                  page.listView_->setHidden(true);
                  return;
              }
              DictSearchList::showRows(*page.eventLoadingView_, *page.listView_, *reply);
          });
    dataLoader_ = proof_.empty() ? ApiDict::getProviderName(searchField_->text(), std::move(answered))
                                 : ApiDict::getProviderName(searchField_->text(), proof_, std::move(answered));
}

void ProviderDictViewController::reloadByEventLoadingView(EventLoadingView&)
{
    eventLoadingView_->showLoadingText(std::nullopt);
    search();
}

void ProviderDictViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    if (!item)
        return;
    if (auto delegate = delegate_.lock())
        delegate->onPickedProviderDict(item);
    closeViewController(true);
}

void ProviderDictViewController::onKeyboardWillShow(double)
{
    maskView_->setHidden(false);
    maskView_->setAlpha(kMaskAlpha);
}

void ProviderDictViewController::onKeyboardWillHidden()
{
    maskView_->setAlpha(0);
    std::weak_ptr<ui::Control> mask = maskView_;
    os::Environment::current().runLoop().schedule(kMaskHideSeconds, [mask] {
        if (auto view = mask.lock(); view && view->alpha() < 0.01)
            view->setHidden(true);
    });
}
