#pragma once

#include "shared/view/RecipeButtonViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "platform/ui/View.h"
#include "shared/api/ApiRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DataSilentLoader;
class ListView;
class RecipeButtonView;

namespace ui {
class Button;
}

// The overlay the class and children selectors share: over the whole window
// a fading mask, from 30 % of its height the groups of the reply on the left
// (60 % of the width) and the members of the focused group on the right,
// each pane under a "全选", and "确定" and "取消" below. A tap on the mask
// or "取消" closes it. It keeps itself alive while shown; "确定" works only
// once the list has arrived. Groups are the reply's records, members their
// "list" records; the marks ("checked", "focused") live in those records.
class TwoPaneSelector : public ui::View, public ListViewDelegate, public RecipeButtonViewDelegate {
public:
    ~TwoPaneSelector() override;

    void show();
    // Closes without telling the owner.
    void onClose();
    virtual void onOK() = 0;
    // Ticks or unticks every group and member; both "全选" follow.
    void onAllSchool();
    virtual void onAllClass() = 0;

    // The select-all buttons are driven by their own tap recognizers.
    void toTapRecipeButtonView(RecipeButtonView&) override { }

    // --- State, for the pages and tests that look at it
    const DataResultPtr& dataResult() const { return dataResult_; }
    const DataItemPtr& schoolItem() const { return schoolItem_; }
    const std::shared_ptr<ListView>& schoolListView() const { return schoolListView_; }
    const std::shared_ptr<ListView>& classListView() const { return classListView_; }
    const std::shared_ptr<RecipeButtonView>& btnAllSchool() const { return btnAllSchool_; }
    const std::shared_ptr<RecipeButtonView>& btnAllClass() const { return btnAllClass_; }
    const std::shared_ptr<ui::Button>& btnOK() const { return btnOK_; }
    const std::shared_ptr<ui::Button>& btnCancel() const { return btnCancel_; }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    bool isShown() const { return shown_; }

protected:
    TwoPaneSelector();

    // Lays the overlay out; `allTicked` starts both "全选" highlighted.
    void buildLayout(SectionData::CellClass groupCells, SectionData::CellClass memberCells, bool allTicked);
    // Sends the list request; its reply reaches listLoaded once it is good.
    void load(const std::function<std::shared_ptr<DataSilentLoader>(ApiCallback)>& request);
    // The good reply has been kept in dataResult(); "确定" is enabled after it.
    virtual void listLoaded() = 0;
    // A failed list request; by default its message is shown as a tip.
    virtual void listFailed(const DataResultPtr& result);

    // The group records of the reply, in order (entries that are not records are skipped).
    std::vector<DataItemPtr> groups() const;
    // The member records of a group, in order.
    static std::vector<DataItemPtr> membersOf(const DataItem& group);
    // Replaces the rows of the pane's one section with the records themselves.
    static void setPaneRows(ListView& pane, const std::vector<DataItemPtr>& rows);
    // Focuses `group` alone and shows its members on the right.
    void focusGroup(const DataItemPtr& group);
    // Toggles the right "全选" and ticks the focused group and its members
    // with it; unticking also unticks the left "全选".
    void tickFocusedGroup();
    void reloadLists();
    bool isClosed() const { return closed_; }

    DataResultPtr dataResult_;
    DataItemPtr schoolItem_;
    std::shared_ptr<ListView> schoolListView_;
    std::shared_ptr<ListView> classListView_;
    std::shared_ptr<RecipeButtonView> btnAllSchool_;
    std::shared_ptr<RecipeButtonView> btnAllClass_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnCancel_;
    std::shared_ptr<ui::View> maskView_;

private:
    void dataLoaded(const DataResultPtr& result);
    void setOKEnabled(bool enabled);

    std::shared_ptr<DataSilentLoader> loader_;
    bool shown_ = false;
    bool closed_ = false;
};
