#pragma once

namespace ui {
class ScrollView;
}

// What a pull view (the header above a pull list's content or the footer
// below it) answers as the user drags. The list is passed first.
class UIPullViewEventDelegate {
public:
    virtual ~UIPullViewEventDelegate() = default;
    virtual void stopLoadingForPullView(ui::ScrollView&) { }
    virtual double getHeightForPullView(ui::ScrollView&) = 0;
    virtual void onLoadDataForPullView(ui::ScrollView&) { }
    // Progress 0 to 1 towards the release point.
    virtual void onPullDownRotation(ui::ScrollView&, double progress) { }
    virtual void onPrepareReleaseForPullView(ui::ScrollView&) { }
};
