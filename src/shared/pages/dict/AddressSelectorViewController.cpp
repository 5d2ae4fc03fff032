#include "AddressSelectorViewController.h"

#include "AddressSelectorCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiDict.h"
#include "shared/datamodel/DataItem+FormData.h"

#include <array>

namespace {

struct LevelKeys {
    const char* id;
    const char* name;
};
constexpr std::array<LevelKeys, 5> kLevelKeys { {
    { "ProvinceId", "Province" },
    { "CityId", "City" },
    { "DistrictId", "District" },
    { "StreetId", "Street" },
    { "CommitteeId", "Committee" },
} };

} // namespace

std::shared_ptr<AddressSelectorViewController> AddressSelectorViewController::openAddressSelector(
    const std::shared_ptr<ui::ViewController>& from, const std::weak_ptr<AddressSelectorDelegate>& delegate,
    const std::string& key, int maxLevel)
{
    auto page = create<AddressSelectorViewController>();
    page->setKey(key);
    page->setMaxLevel(maxLevel);
    page->setDelegate(delegate);
    page->showBaseViewController(from);
    return page;
}

void AddressSelectorViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("所在地");
    level_ = 0;
    addressItem_ = DataItem::create();
    listView_ = ListView::create<ListView>(view()->bounds());
    listView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    listView_->setCtrl(os::sharedSelf(this));
    view()->addSubview(listView_);
    SectionData::sectionWithListView(listView_, DataTableCell::cls<AddressSelectorCell>())->loadData();
}

void AddressSelectorViewController::pickupInfo(const DataItem& entry)
{
    if (level_ < 0 || level_ >= int(kLevelKeys.size()))
        return;
    const auto& keys = kLevelKeys[std::size_t(level_)];
    addressItem_->setString(entry.getString("id"), keys.id);
    addressItem_->setString(entry.getString("value"), keys.name);
}

std::shared_ptr<DataCenter> AddressSelectorViewController::dataCenterForSection(SectionData& section)
{
    // The provinces are asked for without a parent id.
    ApiText parent = regionId_.empty() ? ApiText() : ApiText(regionId_);
    return ApiDict::getRegionList(level_, parent, section.dataCenterDelegate());
}

bool AddressSelectorViewController::dataLoadedForSection(SectionData&, const DataResultPtr& result, bool)
{
    // A level's request carries no page number, so a next page would ask the
    // same request again and list its regions twice: one reply is the whole
    // level, whatever total it names.
    if (result)
        result->setTotalCount(result->getItemsCount());
    return false;
}

void AddressSelectorViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto entry = listView.dataOfIndexPath(indexPath);
    if (!entry)
        return;
    pickupInfo(*entry);
    ++level_;
    if (entry->getBool("hasNode") && level_ < maxLevel_) {
        regionId_ = entry->getString("id");
        if (auto section = listView.dataOfSection(0)) {
            section->clearData();
            section->loadData();
        }
        return;
    }
    DataItemFormData::setFormKey(*addressItem_, key_);
    auto self = os::sharedSelf(this);
    if (auto delegate = delegate_.lock())
        delegate->AddressSelectorViewController(*self, addressItem_);
    closeViewController();
}
