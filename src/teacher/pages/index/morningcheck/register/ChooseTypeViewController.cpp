#include "ChooseTypeViewController.h"

#include "MomingChooseViewController.h"

#include "platform/os/WeakSelf.h"
#include "teacher/util/TeacherPages.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "shared/image/ImageCommon.h"

void ChooseTypeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("晨检请假");
    if (auto background = ImageCommon::common_check_background())
        view()->setBackgroundColor(ui::Color::fromPatternImage(background));
    const double width = view()->bounds().size.width;
    auto weak = os::weakSelf(this);
    auto tappable = [&](ui::ImagePtr image, double top, void (ChooseTypeViewController::*action)()) {
        auto picture = ui::ImageView::create({ (width - 300) / 2, top, 300, 150 });
        picture->setImage(std::move(image));
        picture->setUserInteractionEnabled(true);
        picture->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([weak, action](ui::GestureRecognizer&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            }));
        view()->addSubview(picture);
        return picture;
    };
    momingCheckButton_
        = tappable(ImageCommon::common_momingcheck_btn(), 64, &ChooseTypeViewController::openmomingCheck);
    leaveButton_ = tappable(ImageCommon::common_leave_btn(), 64 + 150 + 33, &ChooseTypeViewController::openLeave);
}

void ChooseTypeViewController::openmomingCheck()
{
    showBaseViewControllerWithNavBar<MomingChooseViewController>(sharedController());
}

void ChooseTypeViewController::openLeave()
{
    TeacherPages::links().openLeave(sharedController());
}
