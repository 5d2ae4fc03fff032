#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListView.h"
#include "kit/listview/ListViewDelegate.h"

#include <memory>
#include <string>

// The posts of one day on a member's timeline: a small list, its own
// controller, filled from the day's posts and never loaded from the server.
// A tapped post opens in the post detail page.
class ClassMsgListView : public ListView, public ListViewDelegate {
public:
    static constexpr double kRowHeight = 110;

    using ListView::ListView;
    std::string className() const override { return "ClassMsgListView"; }

    void setClassMsg(const DataItemArrayPtr& posts);
    // 110 a post, and 110 for at most one.
    static double heightForClassMsg(const DataItemArrayPtr& posts);

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void didCreate() override;
};
