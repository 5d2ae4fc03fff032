#pragma once

#include "RecipeButtonViewDelegate.h"
#include "classselector/ClassSelectorIconDelegate.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class ChildrenSelectorDelegate;
class DataSilentLoader;
class ListView;
class RecipeButtonView;

namespace ui {
class Button;
}

// An overlay over the whole window in which a teacher picks the students of
// the school who are to receive a growth record: the classes on the left,
// the students of the focused class on the right, each with a check box,
// and a select-all for the class and for the school. It loads the classes
// with their students as soon as it is made and keeps itself alive while
// shown; OK hands the ticked ids (joined with ",") and then the unticked ids
// to the delegate. Ticks live in the reply's records ("checked"; the
// focused class also has "focused").
class ChildrenSelector : public ui::View,
                         public ListViewDelegate,
                         public RecipeButtonViewDelegate,
                         public ClassSelectorIconDelegate {
public:
    ChildrenSelector();
    ~ChildrenSelector() override;
    // A new selector, laid out over the whole screen and loading.
    static std::shared_ptr<ChildrenSelector> create();
    // Creates a selector for `delegate`, shows it and returns it.
    static std::shared_ptr<ChildrenSelector> showClassSelector(const std::weak_ptr<ChildrenSelectorDelegate>& delegate);
    std::string className() const override { return "ChildrenSelector"; }

    std::shared_ptr<ChildrenSelectorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChildrenSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

    void show();
    void onClose();
    void onOK();
    void onAllSchool();
    void onAllClass();
    void onClickRightItem(const DataItemPtr& student);
    void checkSelectStatus();

    // --- Row taps of both lists
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onClickIcon(ListView& listView, const DataItemPtr& item) override;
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

private:
    void buildLayout();
    void loadData();
    void dataLoaded(const DataResultPtr& result);
    void setupList();
    void setupClassListView();
    void reloadLists();
    void setOKEnabled(bool enabled);
    // The class records of the reply, in order (entries that are not records are skipped).
    std::vector<DataItemPtr> classes() const;
    // The student records of a class, in order.
    static std::vector<DataItemPtr> studentsOf(const DataItem& schoolClass);
    enum class Pane { Classes, Students, None };
    Pane paneOf(const ListView& listView) const;

    std::weak_ptr<ChildrenSelectorDelegate> delegate_;
    DataResultPtr dataResult_;
    DataItemPtr schoolItem_;
    std::shared_ptr<ListView> schoolListView_;
    std::shared_ptr<ListView> classListView_;
    std::shared_ptr<RecipeButtonView> btnAllSchool_;
    std::shared_ptr<RecipeButtonView> btnAllClass_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnCancel_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<DataSilentLoader> loader_;
    bool shown_ = false;
    bool closed_ = false;
};
