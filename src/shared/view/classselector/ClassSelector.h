#pragma once

#include "shared/view/RecipeButtonViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class ClassSelectorDelegate;
class DataSilentLoader;
class ListView;
class RecipeButtonView;

namespace ui {
class Button;
}

// A pop-up over the lower 70 % of the window in which a teacher picks classes
// of the session's school: schools on the left, the classes of the focused
// school on the right, each row with a check box, a "全选" over each pane and
// "确定" and "取消" below. Everything starts checked. It loads the classes as
// soon as it is made and keeps itself alive while shown; "确定" hands the ids
// of the checked classes of every school, in the reply's order and joined
// with ",", to the delegate. The marks ("checked", "focused") live in the
// reply's own records.
class ClassSelector : public ui::View, public ListViewDelegate, public RecipeButtonViewDelegate {
public:
    ClassSelector();
    ~ClassSelector() override;
    // A new picker over the whole screen, loading.
    static std::shared_ptr<ClassSelector> create();
    // Creates a picker for `delegate`, shows it and returns it.
    static std::shared_ptr<ClassSelector> showClassSelector(const std::weak_ptr<ClassSelectorDelegate>& delegate);
    std::string className() const override { return "ClassSelector"; }

    std::shared_ptr<ClassSelectorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ClassSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

    void show();
    // Closes without telling the delegate.
    void onClose();
    void onOK();
    void onAllSchool();
    void onAllClass();

    // Row taps of both panes: a school is focused, a class is checked or unchecked.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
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
    void loadClasses();
    void dataLoaded(const DataResultPtr& result);
    void reloadLists();
    void setOKEnabled(bool enabled);
    // The school records of the reply, in order.
    std::vector<DataItemPtr> schools() const;
    // The class records of a school, in order.
    static std::vector<DataItemPtr> classesOf(const DataItem& school);

    std::weak_ptr<ClassSelectorDelegate> delegate_;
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
