#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListView.h"

#include <string>
#include <vector>

// The list of people to tick that every friend picker uses: one section per
// initial letter of the pinyin of each person's nickname (else name), "A"
// to "Z" then "#", an index of the letters at the right edge when there are
// two or more, and optionally a section of fixed rows (send-to-all, spacers)
// on top. Ticks live in the records ("checked").
class AddUserListView : public ListView {
public:
    explicit AddUserListView(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    static std::shared_ptr<AddUserListView> create(const ui::Rect& frame = {})
    {
        return ListView::create<AddUserListView>(frame);
    }
    std::string className() const override { return "AddUserListView"; }

    void setupData(const DataResultPtr& result);
    void setupData(const DataItemArrayPtr& users);
    // Rebuilds every section from the person records and the fixed records
    // (none: no fixed section) and reloads.
    void setupData(const DataItemArrayPtr& users, const DataItemArrayPtr& systemNodes);

    // Records of every section, fixed records included.
    int allUserCount() const;
    int pickedUserCount() const;
    // The "id" of every ticked record, section by section, joined with ",".
    std::string pickedUserIdStr() const;
    // The ticked records that have an "id", in list order.
    DataItemArrayPtr pickedUserNodes() const;
    void uncheckAllItems();

    const std::vector<std::string>& sectionTitleArr() const { return sectionTitleArr_; }
    bool hasSystemNodes() const { return hasSystemNodes_; }

    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    int sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) override;

private:
    template <class Visit> void forEachRecord(Visit visit) const;

    std::vector<std::string> sectionTitleArr_;
    bool hasSystemNodes_ = false;
};
