#pragma once

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace os {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class MorningCheckCard;
class MorningCheckResultView;
class TwoTitleView;

// Records a child's health after the gate scan: the child card over a flower
// of four petals (healthy, send back, observe, medicine) around a centre that
// counts down; when the count reaches zero the child is recorded healthy.
// Each choice goes through the morning-check outbox, so a failed request
// keeps the check on the device; the page then stays open for another try.
class MorningCheckDetailViewController : public BaseViewController {
public:
    // Pushes the page for the sign-in reply onto `from`'s stack;
    // nothing while `from` is the school home page.
    static std::shared_ptr<MorningCheckDetailViewController> openMorningCheckDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataResultPtr& signInReply);

    std::string className() const override { return "MorningCheckDetailViewController"; }
    ~MorningCheckDetailViewController() override;

    void setMomingCheckResultData(const DataResultPtr& reply);
    const DataResultPtr& momingCheckResultData() const { return momingCheckResultData_; }

    // Keeps the status change in the outbox and sends it.
    void updateStatus(int status, const std::optional<std::string>& remark);

    void onHealth();
    void onReject();
    void onRemind();
    void onMedicine();
    void onReset();
    void onFeelDown();
    void onRemindOther();
    void onClean();
    void onRecovery();
    void onBadCold();
    void onRejectOther();
    void onSuspectedCase();
    void onHFMDisease();
    void timeFireMethod();
    void stopTimer();

    void closeViewController(bool animated = true) override;

    // What tests look at.
    const std::shared_ptr<ui::Label>& labelText() const { return labelText_; }
    const std::shared_ptr<MorningCheckCard>& checkCard() const { return checkCard_; }
    const std::shared_ptr<MorningCheckResultView>& resultView() const { return resultView_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    int secondsCountDown() const { return secondsCountDown_; }
    bool isCounting() const { return countDownTimer_ != nullptr; }
    bool isSending() const { return sending_; }
    std::shared_ptr<ui::Button> btnHeath() const { return btnHeath_; }
    std::shared_ptr<ui::Button> btnReject() const { return btnReject_; }
    std::shared_ptr<ui::Button> btnRemind() const { return btnRemind_; }
    std::shared_ptr<ui::Button> btnMedicine() const { return btnMedicine_; }
    std::shared_ptr<ui::ImageView> centre() const { return centre_; }
    // The reason buttons: observe (0..3: top, bottom, left, right) and send back (4..7).
    std::shared_ptr<ui::Button> reasonButton(int index) const;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    std::shared_ptr<ui::Button> petal(
        const ui::Rect& frame, ui::ImagePtr picture, void (MorningCheckDetailViewController::*action)());
    std::shared_ptr<ui::Button> reason(const ui::Rect& frame, const std::string& picture, const std::string& remark,
        bool observe, void (MorningCheckDetailViewController::*action)());
    void showReasons(bool observe);
    DataItemPtr record() const;

    DataResultPtr momingCheckResultData_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<MorningCheckResultView> resultView_;
    std::shared_ptr<MorningCheckCard> checkCard_;
    std::shared_ptr<ui::Button> btnHeath_, btnReject_, btnRemind_, btnMedicine_;
    std::shared_ptr<ui::Button> btnFeelDown_, btnRemindOther_, btnClean_, btnRecovery_;
    std::shared_ptr<ui::Button> btnBadCold_, btnRejectOther_, btnSuspectedCase_, btnHFMDisease_;
    std::shared_ptr<ui::ImageView> centre_;
    std::shared_ptr<ui::Label> labelText_;
    int secondsCountDown_ = 0;
    std::shared_ptr<os::Timer> countDownTimer_;
    bool sending_ = false;
    bool closed_ = false;
};
