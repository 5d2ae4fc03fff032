#pragma once

#include "TwoPaneSelector.h"

#include <memory>
#include <string>
#include <vector>

class ClassSelectorDelegate;

// A pop-up over the lower 70 % of the window in which a teacher picks classes
// of the session's school: schools on the left, the classes of the focused
// school on the right, each row with a check box, a "全选" over each pane and
// "确定" and "取消" below. Everything starts checked. It loads the classes as
// soon as it is made and keeps itself alive while shown; "确定" hands the ids
// of the checked classes of every school, in the reply's order and joined
// with ",", to the delegate. The marks ("checked", "focused") live in the
// reply's own records.
class ClassSelector : public TwoPaneSelector {
public:
    ClassSelector() = default;
    // A new picker over the whole screen, loading.
    static std::shared_ptr<ClassSelector> create();
    // Creates a picker for `delegate`, shows it and returns it.
    static std::shared_ptr<ClassSelector> showClassSelector(const std::weak_ptr<ClassSelectorDelegate>& delegate);
    std::string className() const override { return "ClassSelector"; }

    std::shared_ptr<ClassSelectorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ClassSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

    void onOK() override;
    void onAllClass() override;

    // Row taps of both panes: a school is focused, a class is checked or unchecked.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void listLoaded() override;

private:
    void loadClasses();
    // The school records of the reply, in order.
    std::vector<DataItemPtr> schools() const { return groups(); }
    // The class records of a school, in order.
    static std::vector<DataItemPtr> classesOf(const DataItem& school) { return membersOf(school); }

    std::weak_ptr<ClassSelectorDelegate> delegate_;
};
