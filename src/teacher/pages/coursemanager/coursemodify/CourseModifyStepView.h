#pragma once

#include "platform/ui/View.h"

#include <memory>

class CourseModifyViewController;
class DataResult;

// A step of the course wizard: a plain view that the wizard slides in and
// out. Showing a step loads it from the wizard's course record; hiding it
// ends its editing. Both happen only when the hidden state really changes.
class CourseModifyStepView : public ui::View {
public:
    static constexpr double kFooterHeight = 60;

    // Shows or hides the step; nothing when it already is so.
    void setHidden(bool hidden);

    std::shared_ptr<CourseModifyViewController> viewController() const { return viewController_.lock(); }
    void setViewController(std::weak_ptr<CourseModifyViewController> page) { viewController_ = std::move(page); }

protected:
    CourseModifyStepView();
    virtual void didShow() = 0;
    virtual void didHide();
    // A step's server reply: its message as a passing tip, or no tip at all.
    static void showReplyTip(const DataResult& reply);

private:
    std::weak_ptr<CourseModifyViewController> viewController_;
};
