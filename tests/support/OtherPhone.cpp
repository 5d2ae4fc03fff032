#include "OtherPhone.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "kit/controller/AppNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiSender.h"
#include "shared/pages/SharedPageOpeners.h"
#include "shared/view/BaseViewController.h"
#include "teacher/pages/TeacherPageOpeners.h"

namespace testing_support {

namespace {

// The page the phone's pages open from.
class PhoneHomePage : public BaseViewController { };

} // namespace

OtherPhone::OtherPhone(const std::string& apiBase)
{
    os::Environment& first = os::Environment::current();
    env_ = std::make_unique<os::Environment>(os::Environment::Options {
        os::Paths::underRoot(root_.path(), first.paths().resources()), std::make_shared<os::VirtualClock>() });
    // The same edition and service as the first phone, its own everything else.
    AppSettings::current().APP_PRODUCT_NAME = "quillmere";
    AppSettings::current().apiBase = apiBase;
    env_->setSingleton<ApiSender>(std::make_shared<ApiSender>());
    // Its views open the pages they ask for, and find the page in front, as
    // on the first phone.
    SharedPageOpeners::install();
    TeacherPageOpeners::install();
    AppControllers::installAsPresenter();
    window_ = ui::Window::create();
    window_->makeKeyAndVisible();
    // The app's own navigation stack, its opaque bar above the pages.
    navigation_ = AppNavigationController::create(BaseViewController::create<PhoneHomePage>());
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    env_->runLoop().runDue();
    first.makeCurrent();
}

OtherPhone::~OtherPhone()
{
    // Its objects go while its own environment is in force.
    os::Environment* previous = &os::Environment::current();
    os::Environment* mine = env_.get();
    mine->makeCurrent();
    window_->setVisible(false);
    navigation_.reset();
    window_.reset();
    env_.reset();
    if (previous != mine)
        previous->makeCurrent();
}

OtherPhone::InForce::InForce(OtherPhone& phone)
    : previous_(&os::Environment::current())
{
    phone.env().makeCurrent();
}

OtherPhone::InForce::~InForce()
{
    previous_->makeCurrent();
}

} // namespace testing_support
