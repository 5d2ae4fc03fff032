#include "MorningCheckViewController.h"

#include "MorningCheckOutbox.h"
#include "detail/MorningCheckDetailViewController.h"
#include "detail/medicine/MedicineListViewController.h"
#include "healthCare/HeadmasterMorningCheck.h"
#include "healthCare/ORVMorningCheckController.h"
#include "view/MorningCheckResultView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/api/Apimorncheck.h"
#include "shared/image/ImageMorningCheck.h"
#include "shared/view/TwoTitleView.h"

void MorningCheckViewController::viewDidLoad()
{
    CheckViewController::viewDidLoad();
    auto v = view();
    const double W = ui::Screen::kWidth;
    twoTitle()->setMainTitle("晨检");
    labIntroudction()->setText("将二维码置于矩形方框内，即可自动扫描。");
    resultView_ = MorningCheckResultView::initWithFrame({ 0, 0, v->frame().width(), 18 });
    resultView_->setBackgroundColor(ui::Color::white());
    v->addSubview(resultView_);
    auto lampFrame = lamp()->frame();
    lampFrame.origin.y = resultView_->frame().maxY() + 10;
    lamp()->setFrame(lampFrame);

    addBottomItem(40, ImageMorningCheck::morning_check_icon_scan_selected(),
        ImageMorningCheck::morning_check_icon_scan_normal(), "扫一扫", {});
    addBottomItem(W / 2 - 10, ImageMorningCheck::morning_check_icon_check_selected(),
        ImageMorningCheck::morning_check_icon_check_normal(), "今日晨检",
        os::bindWeak(this, [](MorningCheckViewController& self) { self.checkBtnClick(); }));
    addBottomItem(W - 60, ImageMorningCheck::morning_check_icon_browse_selected(),
        ImageMorningCheck::morning_check_icon_browse_normal(), "晨检一览",
        os::bindWeak(this, [](MorningCheckViewController& self) { self.lookBtnClick(); }));
}

void MorningCheckViewController::viewWillAppear(bool animated)
{
    CheckViewController::viewWillAppear(animated);
    resultView_->setDate(std::nullopt);
    // Checks the service did not take before (a failed request, a restart)
    // go out again; the tally line follows what it takes.
    MorningCheckOutbox::shared()->sendAll(os::bindWeak(this, [](MorningCheckViewController& self, int sent, int) {
        if (sent > 0)
            self.resultView_->setDate(std::nullopt);
    }));
}

void MorningCheckViewController::jumpToResultPageWithString(const std::string& code)
{
    auto weak = os::weakSelf(this);
    Apimorncheck::signInByQR(code, [weak](const DataSilentLoaderPtr&, const DataResultPtr& result) {
        if (!result || result->hasError()) {
            if (auto self = weak.lock())
                self->setInProcess(false);
            Tips::showTipsAutoHidden(result ? result->message() : "");
            return;
        }
        if (result->detailinfo()->getBool("hasMedicine")) {
            MedicineListViewController::showDMedicineListViewController(weak.lock(), result->detailinfo(), false);
            return;
        }
        MorningCheckDetailViewController::openMorningCheckDetailViewController(weak.lock(), result);
    });
}

void MorningCheckViewController::openLamp()
{
    CheckViewController::openLamp();
}

void MorningCheckViewController::checkBtnClick()
{
    showBaseViewControllerWithNavBar<ORVMorningCheckController>(sharedController());
}

void MorningCheckViewController::lookBtnClick()
{
    showBaseViewControllerWithNavBar<HeadmasterMorningCheck>(sharedController());
}
