#pragma once

#include "classselector/ClassSelectorIconDelegate.h"
#include "classselector/TwoPaneSelector.h"

#include <memory>
#include <string>
#include <vector>

class ChildrenSelectorDelegate;

// An overlay over the whole window in which a teacher picks the students of
// the school who are to receive a growth record: the classes on the left,
// the students of the focused class on the right, each with a check box,
// and a select-all for the class and for the school. It loads the classes
// with their students as soon as it is made and keeps itself alive while
// shown; OK hands the ticked ids (joined with ",") and then the unticked ids
// to the delegate. Ticks live in the reply's records ("checked"; the
// focused class also has "focused").
class ChildrenSelector : public TwoPaneSelector, public ClassSelectorIconDelegate {
public:
    ChildrenSelector() = default;
    // A new selector, laid out over the whole screen and loading.
    static std::shared_ptr<ChildrenSelector> create();
    // Creates a selector for `delegate`, shows it and returns it.
    static std::shared_ptr<ChildrenSelector> showClassSelector(const std::weak_ptr<ChildrenSelectorDelegate>& delegate);
    std::string className() const override { return "ChildrenSelector"; }

    std::shared_ptr<ChildrenSelectorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChildrenSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

    void onOK() override;
    void onAllClass() override;
    void onClickRightItem(const DataItemPtr& student);
    void checkSelectStatus();

    // --- Row taps of both lists
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onClickIcon(ListView& listView, const DataItemPtr& item) override;

protected:
    void listLoaded() override;
    // A failed load is ignored: the lists stay empty.
    void listFailed(const DataResultPtr&) override { }

private:
    void loadData();
    void setupList();
    void setupClassListView();
    // The class records of the reply, in order (entries that are not records are skipped).
    std::vector<DataItemPtr> classes() const { return groups(); }
    // The student records of a class, in order.
    static std::vector<DataItemPtr> studentsOf(const DataItem& schoolClass) { return membersOf(schoolClass); }
    enum class Pane { Classes, Students, None };
    Pane paneOf(const ListView& listView) const;

    std::weak_ptr<ChildrenSelectorDelegate> delegate_;
};
