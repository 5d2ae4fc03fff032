#pragma once

#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsDetailHeadView.h"

class DividingView;

namespace ui {
class Button;
}

// What the activity head view asks of its page.
class StudentActivityDetailHeadViewDelegate {
public:
    virtual ~StudentActivityDetailHeadViewDelegate() = default;
    virtual void joinActivityButtonAction(ui::Button& button) = 0;
};

// The head of an activity: the news head with the enrolment button, the
// number enrolled, the button to the activity's group chat, and five rows of
// place, times and head count. The rows and their strips stay hidden until
// the first record.
class StudentActivityDetailHeadView : public StudentNewsDetailHeadView {
public:
    static constexpr double kRowHeight = 47;
    static constexpr int kValueTag = 3000;

    static std::shared_ptr<StudentActivityDetailHeadView> initWithFrame(const ui::Rect& frame);
    using StudentNewsDetailHeadView::StudentNewsDetailHeadView;
    std::string className() const override { return "StudentActivityDetailHeadView"; }

    void setDetail(const DataItemPtr& detail) override;
    static double heightOfHeadViewWithNiceNumber(std::size_t n, const std::string& content);
    // Hides (or shows) the third strip, the five rows and the fourth strip together.
    void ActivityDetailChoosehidden(bool hidden);
    std::shared_ptr<ui::View> createViewWithTitle(const std::string& title, bool isHaveLine);
    static void setForView(ui::View& row, const std::string& text);
    void joinButtonAction();
    // Opens the activity's group chat; an activity without one has no chat to open.
    void joinGroupAction();

    void setDelegate(std::weak_ptr<StudentActivityDetailHeadViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::Button>& joinButton() const { return joinButton_; }
    const std::shared_ptr<ui::Label>& joinNumber() const { return joinNumber_; }
    const std::shared_ptr<ui::Button>& joinGroup() const { return joinGroup_; }
    const std::shared_ptr<LaceView>& lace3() const { return lace3_; }
    const std::shared_ptr<LaceView>& lace4() const { return lace4_; }
    const std::shared_ptr<ui::View>& address() const { return address_; }
    const std::shared_ptr<ui::View>& startTime() const { return startTime_; }
    const std::shared_ptr<ui::View>& endTime() const { return endTime_; }
    const std::shared_ptr<ui::View>& deadlineTime() const { return deadlineTime_; }
    const std::shared_ptr<ui::View>& number() const { return number_; }

protected:
    void setUp() override;
    void layoutForDetail() override;

private:
    std::weak_ptr<StudentActivityDetailHeadViewDelegate> delegate_;
    std::shared_ptr<ui::Button> joinButton_;
    std::shared_ptr<DividingView> dividing_;
    std::shared_ptr<ui::Label> joinNumber_;
    std::shared_ptr<ui::Button> joinGroup_;
    std::shared_ptr<LaceView> lace3_;
    std::shared_ptr<LaceView> lace4_;
    std::shared_ptr<ui::View> address_;
    std::shared_ptr<ui::View> startTime_;
    std::shared_ptr<ui::View> endTime_;
    std::shared_ptr<ui::View> deadlineTime_;
    std::shared_ptr<ui::View> number_;
};
