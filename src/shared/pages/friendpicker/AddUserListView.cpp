#include "AddUserListView.h"

#include "AddUserListCellSelector.h"
#include "AddUserToGroupCell.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/NSString+PinYinSort.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr const char* kOtherLetter = "#";

// "A" to "Z" in text order, "#" after them all.
bool letterBefore(const std::string& a, const std::string& b)
{
    if (a == kOtherLetter || b == kOtherLetter)
        return a != kOtherLetter && b == kOtherLetter;
    return a < b;
}

std::shared_ptr<SectionData> letterSection(const std::string& title)
{
    auto section = SectionData::create();
    section->setDataCellClass(DataTableCell::cls<AddUserToGroupCell>());
    section->listData()->setItemUniqueKey("id");
    section->setSectionStatus(SectionDataStatusLoaded);
    if (!title.empty()) {
        section->setShowHeader(true);
        section->setTitle(title);
    }
    return section;
}

// The rows are the whole list: the section has no further page.
void settle(SectionData& section)
{
    section.listData()->setTotalCount(section.listData()->getItemsCount());
}

} // namespace

AddUserListView::AddUserListView(const ui::Rect& frame, ui::TableViewStyle style)
    : ListView(frame, style)
{
}

void AddUserListView::setupData(const DataResultPtr& result)
{
    setupData(result ? result->items() : nullptr, nullptr);
}

void AddUserListView::setupData(const DataItemArrayPtr& users)
{
    setupData(users, nullptr);
}

void AddUserListView::setupData(const DataItemArrayPtr& users, const DataItemArrayPtr& systemNodes)
{
    std::map<std::string, std::vector<DataItemPtr>> groups;
    for (std::size_t i = 0; users && i < users->size(); ++i) {
        auto user = users->getItem(i);
        if (!user)
            continue;
        // The name the rows are indexed by, trimmed as the contacts page trims it.
        std::string sortText = NSStringMisc::trim(user->getString("nickName"));
        if (sortText.empty())
            sortText = NSStringMisc::trim(user->getString("name"));
        std::string pinYin = NSStringPinYinSort::pinYin(sortText);
        std::string letter = NSStringPinYinSort::firstLetter(pinYin);
        user->setString(pinYin, "pinYin");
        user->setString(letter, "pinYinFirstLetter");
        groups[letter].push_back(user);
    }
    std::vector<std::string> letters;
    for (const auto& [letter, members] : groups)
        letters.push_back(letter);
    std::sort(letters.begin(), letters.end(), letterBefore);

    while (dataOfSectionCount() > 0)
        deleteDataOfSection(0);
    sectionTitleArr_ = letters.size() >= 2 ? letters : std::vector<std::string>();

    hasSystemNodes_ = systemNodes && systemNodes->size() > 0;
    if (hasSystemNodes_) {
        auto fixed = letterSection("");
        fixed->setDataCellSelector(std::make_shared<AddUserListCellSelector>());
        for (std::size_t i = 0; i < systemNodes->size(); ++i)
            if (auto node = systemNodes->getItem(i))
                fixed->listData()->items()->addObject(node);
        settle(*fixed);
        addSectionData(fixed);
    }
    for (const auto& letter : letters) {
        auto& members = groups[letter];
        std::stable_sort(members.begin(), members.end(),
            [](const DataItemPtr& a, const DataItemPtr& b) { return a->getString("pinYin") < b->getString("pinYin"); });
        auto section = letterSection(letter);
        for (const auto& member : members)
            section->listData()->addItem(member);
        settle(*section);
        addSectionData(section);
    }
    reloadData();
}

template <class Visit> void AddUserListView::forEachRecord(Visit visit) const
{
    for (const auto& section : mListData()) {
        const auto& items = section->listData()->items();
        for (std::size_t i = 0; items && i < items->size(); ++i)
            if (auto item = items->getItem(i))
                visit(item);
    }
}

int AddUserListView::allUserCount() const
{
    int count = 0;
    forEachRecord([&](const DataItemPtr&) { ++count; });
    return count;
}

int AddUserListView::pickedUserCount() const
{
    int count = 0;
    forEachRecord([&](const DataItemPtr& item) { count += item->getBool("checked") ? 1 : 0; });
    return count;
}

std::string AddUserListView::pickedUserIdStr() const
{
    std::string joined;
    bool first = true;
    forEachRecord([&](const DataItemPtr& item) {
        if (!item->getBool("checked"))
            return;
        if (!first)
            joined += ",";
        joined += item->getString("id");
        first = false;
    });
    return joined;
}

DataItemArrayPtr AddUserListView::pickedUserNodes() const
{
    auto picked = DataItemArray::create();
    forEachRecord([&](const DataItemPtr& item) {
        if (item->getBool("checked") && !item->getString("id").empty())
            picked->addObject(item);
    });
    return picked;
}

void AddUserListView::uncheckAllItems()
{
    forEachRecord([](const DataItemPtr& item) { item->setBool(false, "checked"); });
}

std::vector<std::string> AddUserListView::sectionIndexTitlesForTableView(ui::TableView&)
{
    return sectionTitleArr_;
}

int AddUserListView::sectionForSectionIndexTitle(ui::TableView&, const std::string&, int index)
{
    int section = index + (hasSystemNodes_ ? 1 : 0);
    return section >= 0 && section < dataOfSectionCount() ? section : 0;
}
