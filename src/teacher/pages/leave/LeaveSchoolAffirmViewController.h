#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace os {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class ListView;
class TwoTitleView;

// The confirmation after a child was signed out at the gate: picture, name,
// sign-in and sign-out times, the first two family contacts with call and
// chat icons, and "确定" with a countdown that closes the page by itself.
class LeaveSchoolAffirmViewController : public BaseViewController, public ListViewDelegate {
public:
    // Pushes the page for the scan reply onto `from`'s stack; nothing
    // while `from` is the school home page.
    static std::shared_ptr<LeaveSchoolAffirmViewController> openLeaveSchoolAffirmViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataResultPtr& reply);

    ~LeaveSchoolAffirmViewController() override;
    std::string className() const override { return "LeaveSchoolAffirmViewController"; }

    void setDataResult(const DataResultPtr& reply);
    void onClick();
    void sendMessage1();
    void sendMessage2();
    void callPhone1();
    void callPhone2();
    void timeFireMethod();
    void closeViewController(bool animated = true) override;

    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    const std::shared_ptr<ui::Label>& studentName() const { return studentName_; }
    const std::shared_ptr<ui::Label>& admissionTime() const { return admissionTime_; }
    const std::shared_ptr<ui::Label>& leaveTime() const { return leaveTime_; }
    const std::shared_ptr<ui::Label>& contactInfo1() const { return contactInfo1_; }
    const std::shared_ptr<ui::Label>& contactInfo2() const { return contactInfo2_; }
    const std::shared_ptr<ui::ImageView>& phoneImageView1() const { return phoneImageView1_; }
    const std::shared_ptr<ui::ImageView>& chatImageView1() const { return chatImageView1_; }
    const std::shared_ptr<ui::ImageView>& phoneImageView2() const { return phoneImageView2_; }
    const std::shared_ptr<ui::ImageView>& chatImageView2() const { return chatImageView2_; }
    const std::shared_ptr<ui::Label>& signOutTips() const { return signOutTips_; }
    const std::shared_ptr<ui::Button>& ensureBtn() const { return ensureBtn_; }
    const std::shared_ptr<ui::Label>& labelText() const { return labelText_; }
    bool isCounting() const { return countDownTimer_ != nullptr; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, const char* colour);
    std::shared_ptr<ui::ImageView> icon(
        const ui::Rect& frame, ui::ImagePtr picture, void (LeaveSchoolAffirmViewController::*action)());
    void stopCountDown();

    DataResultPtr dataResult_;
    DataResultPtr leaveSchoolAffirmResult_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::ImageView> imageIcon_;
    std::shared_ptr<ui::Label> studentName_, signIn_, admissionTime_, signOut_, leaveTime_;
    std::shared_ptr<ui::Label> contactInfo1_, contactInfo2_;
    std::shared_ptr<ui::ImageView> phoneImageView1_, chatImageView1_, phoneImageView2_, chatImageView2_;
    std::string phoneCall1_, phoneCall2_, contact1UserId_, contact2UserId_;
    std::shared_ptr<ui::Label> signOutTips_;
    std::shared_ptr<ui::Button> ensureBtn_;
    std::shared_ptr<ui::Label> labelText_;
    int secondsCountDown_ = 0;
    std::shared_ptr<os::Timer> countDownTimer_;
    bool closed_ = false;
};
