#pragma once

#include "shared/view/BaseViewController.h"
#include "teacher/pages/account/StepWizard.h"

#include <memory>
#include <string>

class TopGuideView;
class RetrievePasswordStep1View;
class RetrievePasswordStep2View;
class RetrievePasswordStep3View;

// The login gate's password recovery in three steps on one page: the
// account's phone with a picture code, the code the service texts to that
// phone (the service answers a provisional id and token), the new password.
// Only the current step's view shows; steps only move forward and the back
// button leaves the whole page.
class RetrievePasswordViewController : public BaseViewController {
public:
    std::string className() const override { return "RetrievePasswordViewController"; }

    // Pushes the page from `from`; an all-digit phone is kept
    // and shown in the phone input of step 1.
    static void openWithPhone(const std::shared_ptr<ui::ViewController>& from, const std::string& phone);

    // Clamped to 2; shows that step's view only.
    void setStepIndex(unsigned index);
    unsigned stepIndex() const { return stepIndex_; }

    const std::string& phone() const { return phone_; }
    void setPhone(std::string phone) { phone_ = std::move(phone); }
    const std::string& userId() const { return userId_; }
    void setUserId(std::string userId) { userId_ = std::move(userId); }
    const std::string& userToken() const { return userToken_; }
    void setUserToken(std::string token) { userToken_ = std::move(token); }

    const std::shared_ptr<TopGuideView>& topGuideView() const { return wizard_.topGuideView(); }
    const std::shared_ptr<RetrievePasswordStep1View>& step1View() const { return step1View_; }
    const std::shared_ptr<RetrievePasswordStep2View>& step2View() const { return step2View_; }
    const std::shared_ptr<RetrievePasswordStep3View>& step3View() const { return step3View_; }

protected:
    void viewDidLoad() override;

private:
    StepWizard wizard_;
    std::shared_ptr<RetrievePasswordStep1View> step1View_;
    std::shared_ptr<RetrievePasswordStep2View> step2View_;
    std::shared_ptr<RetrievePasswordStep3View> step3View_;
    std::string phone_;
    std::string userId_;
    std::string userToken_;
    unsigned stepIndex_ = 0;
};
