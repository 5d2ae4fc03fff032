#pragma once

#include "CheckViewController.h"

class MorningCheckResultView;

// The gate check-in scanner: each child's card signs the child in, then the
// family's medicine entrust list (when medicine was entrusted for the day) or
// the per-child check opens. Its tally line shows the day's counts of this
// device; the bottom bar leads to today's overview and the statistics.
class MorningCheckViewController : public CheckViewController {
public:
    std::string className() const override { return "MorningCheckViewController"; }

    void jumpToResultPageWithString(const std::string& code) override;
    void openLamp() override;
    void checkBtnClick();
    void lookBtnClick();
    void scanBtnClick() { }

    const std::shared_ptr<MorningCheckResultView>& resultView() const { return resultView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<MorningCheckResultView> resultView_;
};
