// What a login leaves under the data folder: no session token and no
// password in the clear in any file (user defaults, keychain file, the
// databases and their logs), over the real transport and the stand-in.

#include "support/FileSearch.h"
#include "support/LaunchedAppTest.h"
#include "support/UiTesting.h"

#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
#include "platform/ui/Button.h"
#include "shared/util/UserInfo.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ui::testing;

// The app launched by its own delegate against the stand-in.
class SessionAtRestTest : public testing_support::LaunchedAppTest { };

TEST_F(SessionAtRestTest, LoginLeavesNoTokenOrPasswordInTheClearUnderTheDataFolder)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    auto login = frontAs<HomeLoginViewController>();
    ASSERT_TRUE(typeText(*login->phoneField(), "13800000001"));
    ASSERT_TRUE(typeText(*login->passwordField(), "qm123456"));
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));

    std::string token = UserInfo::userToken();
    ASSERT_GE(token.size(), 8u);
    // The search sees the stored record: its plain fields are there.
    EXPECT_FALSE(testing_support::filesHolding(root(), "林校长").empty()) << testing_support::listFiles(root());
    // As the login left the files (pages in the log), then with the log
    // copied into the database file.
    for (bool checkpointed : { false, true }) {
        SCOPED_TRACE(checkpointed ? "after a checkpoint" : "as the login left it");
        if (checkpointed)
            ASSERT_TRUE(AppCoreInfo::getCoreDB()->checkpoint());
        for (const auto& secret : { token, std::string("qm123456") })
            EXPECT_EQ(testing_support::filesHolding(root(), secret), std::vector<std::string> {})
                << secret << "\n"
                << testing_support::listFiles(root());
    }
}

} // namespace
