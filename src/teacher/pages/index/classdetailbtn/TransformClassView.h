#pragma once

#include "TransformClassViewDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"

#include "platform/ui/View.h"

#include <memory>
#include <string>

class DataSilentLoader;
class ListView;

namespace ui {
class Control;
}

// The transfer overlay: the school's classes in a list in the middle of a
// dimmed screen. A tap on a class tells the delegate (the overlay stays
// until the delegate closes it); a tap outside the list closes it. The
// class list is loaded once, when the overlay is made.
class TransformClassView : public ui::View, public ListViewDelegate, public EventLoadingViewDelegate {
public:
    // A new overlay over the whole screen, already loading the classes of `schoolId`.
    static std::shared_ptr<TransformClassView> create(
        std::weak_ptr<TransformClassViewDelegate> delegate, const std::string& schoolId);
    TransformClassView();
    ~TransformClassView() override;
    std::string className() const override { return "TransformClassView"; }

    // Puts the overlay on the application window.
    void show();
    // Takes it off.
    void close();
    void reloadByEventLoadingView(EventLoadingView& view) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ui::Control>& bgView() const { return bgView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const DataResultPtr& transFromResult() const { return transFromResult_; }
    std::shared_ptr<TransformClassViewDelegate> delegate() const { return delegate_.lock(); }

private:
    void loadData();
    void showClasses(const DataResultPtr& reply);

    std::shared_ptr<ui::Control> bgView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    DataResultPtr transFromResult_;
    std::weak_ptr<TransformClassViewDelegate> delegate_;
    std::string schoolId_;
    std::shared_ptr<DataSilentLoader> loader_;
};
