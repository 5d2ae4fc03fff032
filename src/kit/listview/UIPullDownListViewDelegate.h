#pragma once

class UIPullDownListView;

// Optional pull events for the page of a UIPullDownListView.
class UIPullDownListViewDelegate {
public:
    virtual ~UIPullDownListViewDelegate() = default;
    // A pull-down refresh started: reload, then call `resetPullStatus`.
    virtual void finishPullDownList(UIPullDownListView&) { }
    // While no load runs: false when pulled below the top, true when scrolled up past 10 points.
    virtual void pullDownOrUpList(bool) { }
};
