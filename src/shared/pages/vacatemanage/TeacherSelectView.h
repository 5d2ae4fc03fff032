#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"

#include "platform/ui/View.h"

#include <memory>

class DataSilentLoader;
class ListView;
class TeacherSelectViewDelegate;

// A picker of the school's teachers over a dimmed screen. The teachers are
// asked for at creation; once they come, a list in the middle of the screen
// shows them and a tap on one tells the delegate. A touch on the dimmed
// screen outside the list closes the picker.
class TeacherSelectView : public ui::View, public ListViewDelegate, public EventLoadingViewDelegate {
public:
    static std::shared_ptr<TeacherSelectView> create(std::weak_ptr<TeacherSelectViewDelegate> delegate);
    std::string className() const override { return "TeacherSelectView"; }

    void show();
    void close();
    void loadTransFormData();

    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    const std::shared_ptr<EventLoadingView>& loadingView() const { return loadingView_; }
    // Null until a good reply has come.
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const DataResultPtr& result() const { return result_; }
    bool isLoading() const { return loader_ != nullptr; }

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView&) override { loadTransFormData(); }

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void build();
    void setupListView();

    std::weak_ptr<TeacherSelectViewDelegate> delegate_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<EventLoadingView> loadingView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<DataSilentLoader> loader_;
    DataResultPtr result_;
};
