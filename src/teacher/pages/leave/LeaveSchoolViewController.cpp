#include "LeaveSchoolViewController.h"

#include "LeaveSchoolAffirmViewController.h"

#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/api/Apimornexamina.h"
#include "shared/image/ImageMorningCheck.h"
#include "shared/view/TwoTitleView.h"

void LeaveSchoolViewController::viewDidLoad()
{
    CheckViewController::viewDidLoad();
    twoTitle()->setMainTitle("放学");
    labIntroudction()->setText("提醒家长排队扫描二维码，完成放学签出");
    addBottomItem(ui::Screen::kWidth / 2 - 10, ImageMorningCheck::morning_check_icon_scan_selected(),
        ImageMorningCheck::morning_check_icon_scan_normal(), "扫一扫", {});
}

void LeaveSchoolViewController::jumpToResultPageWithString(const std::string& code)
{
    auto weak = os::weakSelf(this);
    Apimornexamina::qrcodeLeaveSchool(code, [weak](const DataSilentLoaderPtr&, const DataResultPtr& result) {
        if (!result || result->hasError()) {
            if (auto self = weak.lock())
                self->setInProcess(false);
            Tips::showTipsAutoHidden(result ? result->message() : "");
            return;
        }
        LeaveSchoolAffirmViewController::openLeaveSchoolAffirmViewController(weak.lock(), result);
    });
}
