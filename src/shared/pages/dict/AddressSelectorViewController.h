#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class AddressSelectorViewController;

// Told the picked region once the pick is complete.
class AddressSelectorDelegate {
public:
    virtual ~AddressSelectorDelegate() = default;
    // `item` holds "ProvinceId"/"Province", "CityId"/"City", ... for every
    // level picked, and the asking row's form key.
    virtual void AddressSelectorViewController(AddressSelectorViewController& page, const DataItemPtr& item) = 0;
};

// Picks a region level by level: province, city, district, street,
// neighbourhood committee. A tap goes one level deeper while the entry has
// children and the maximum level is not reached, else ends the pick.
class AddressSelectorViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr int kNoLimit = 100;

    static std::shared_ptr<AddressSelectorViewController> openAddressSelector(
        const std::shared_ptr<ui::ViewController>& from, const std::weak_ptr<AddressSelectorDelegate>& delegate,
        const std::string& key, int maxLevel = kNoLimit);

    std::string className() const override { return "AddressSelectorViewController"; }

    // Writes the entry's id and name under the keys of the current level.
    void pickupInfo(const DataItem& entry);

    int level() const { return level_; }
    const std::string& regionId() const { return regionId_; }
    const DataItemPtr& addressItem() const { return addressItem_; }
    int maxLevel() const { return maxLevel_; }
    void setMaxLevel(int level) { maxLevel_ = level; }
    const std::string& key() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }
    void setDelegate(std::weak_ptr<AddressSelectorDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    int level_ = 0;
    std::string regionId_;
    std::shared_ptr<ListView> listView_;
    DataItemPtr addressItem_;
    int maxLevel_ = kNoLimit;
    std::string key_;
    std::weak_ptr<AddressSelectorDelegate> delegate_;
};
