#pragma once

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudView.h"
#include "kit/tips/CommonTextLayer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BaseViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>

namespace testing_support {

// The page fixture with the shell's own start: the root page, stored logins
// of chosen schools and the replies of a sign-in.
class ShellPageTest : public PageTest {
protected:
    // A root page made the window's root, having made its first decision.
    std::shared_ptr<AppOpenViewController> startRoot()
    {
        auto root = BaseViewController::create<AppOpenViewController>();
        window()->setRootViewController(root);
        window()->makeKeyAndVisible();
        root->onInitLoginCheck();
        advance(1);
        return root;
    }

    // A stored login, as a successful sign-in leaves it.
    static void storeLogin(const std::string& schoolId)
    {
        auto user = std::make_shared<DataItem>();
        user->setString("7", "userId");
        user->setString("tok", "userToken");
        user->setString(schoolId, "schoolId");
        UserInfo::userName("13800000001");
        UserInfo::userPass("qm123456");
        UserInfo::userId("7");
        UserInfo::userToken("tok");
        UserInfo::setUserLogined(true);
        UserInfo::setUserInfo(user);
    }

    static DataResultPtr loginReply(const std::string& userId, const std::string& schoolId)
    {
        auto reply = DataResult::create();
        auto& user = reply->detailinfo();
        user->setString(userId, "userId");
        user->setString(userId.empty() ? "" : "tok-" + userId, "userToken");
        user->setString(schoolId, "schoolId");
        reply->setMessage("登录成功");
        return reply;
    }
    static DataResultPtr failure(const std::string& message)
    {
        auto reply = DataResult::create();
        reply->setHasError(true);
        reply->setMessage(message);
        return reply;
    }

    // The tip on screen, or "" when none shows.
    static std::string shownTip()
    {
        auto hud = CommonHud::existingInstance();
        if (!hud || !hud->view()->superview() || hud->hudView()->alpha() < 0.01)
            return "";
        return hud->hudView()->captionLayer()->caption();
    }

    // What the root page presents now (through any navigation controller).
    template <class T> static std::shared_ptr<T> presentedPage(const ui::ViewController& root)
    {
        auto shown = root.presentedViewController();
        if (auto page = std::dynamic_pointer_cast<T>(shown))
            return page;
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(shown))
            return std::dynamic_pointer_cast<T>(nav->topViewController());
        return nullptr;
    }
};

} // namespace testing_support
