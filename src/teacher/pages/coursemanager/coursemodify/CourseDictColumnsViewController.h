#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/view/EventLoadingView.h"
#include "shared/api/ApiRequest.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

class ListView;

// What the category and the business-circle pickers share: a two-level
// dictionary loaded once, its groups in a left column and the entries of the
// checked group in a right column 0.618 of the page wide. "checked" marks the
// picked group and the picked entry in the records themselves.
class CourseDictColumnsViewController : public BaseViewController,
                                        public EventLoadingViewDelegate,
                                        public ListViewDelegate {
public:
    static constexpr double kRightColumnRate = 0.618;

    ~CourseDictColumnsViewController() override;

    const std::shared_ptr<ListView>& leftListView() const { return leftListView_; }
    const std::shared_ptr<ListView>& rightListView() const { return rightListView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const DataResultPtr& dictData() const { return dictData_; }
    // The first checked entry of the right column, or nullptr.
    DataItemPtr checkedEntry() const;

    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;
    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

    // The dictionary request, answered through `callback`.
    virtual DataSilentLoaderPtr requestDict(ApiCallback callback) = 0;
    // The error text of a reply that holds no usable data, or nullopt.
    virtual std::optional<std::string> emptyReplyText(const DataResult& reply) const = 0;
    virtual SectionData::CellClass leftCellClass() const = 0;
    virtual SectionData::CellClass rightCellClass() const = 0;
    // The right column was filled again or an entry of it was checked.
    virtual void onRightListChanged() { }
    // An entry of the right column was checked by a tap.
    virtual void onEntryChecked(const DataItemPtr& entry) = 0;

private:
    void loadDictData();
    void onDictReply(const DataResultPtr& reply);
    void setupColumns();
    // Empties the right column and fills it, unchecked, from the checked group.
    void fillRightList();
    static void checkOnly(const DataResultPtr& rows, const DataItemPtr& picked);

    std::shared_ptr<ListView> leftListView_;
    std::shared_ptr<ListView> rightListView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    DataResultPtr dictData_;
    DataSilentLoaderPtr loader_;
};
