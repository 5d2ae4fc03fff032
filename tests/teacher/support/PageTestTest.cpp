// The page fixture itself: a page opened the way its opener pushes it, the
// scripted service answering it on the next turn, the demo user's session
// in its requests, and time that moves only as far as the test says.

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/api/ApiUser.h"
#include "shared/util/UserInfo.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support::demo;

// Asks for the user's record when it loads and shows the nickname; after
// 5 s it says so.
class ProfilePage : public BaseViewController {
public:
    std::shared_ptr<ui::Label> name = ui::Label::create({ 10, 80, 200, 20 });
    std::shared_ptr<ui::Label> waited = ui::Label::create({ 10, 110, 200, 20 });
    std::shared_ptr<os::Timer> timer;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        view()->addSubview(name);
        view()->addSubview(waited);
        ApiUser::getUserInfo(os::bindWeak(this, [](ProfilePage& page, const auto&, const DataResultPtr& reply) {
            page.name->setText(reply->detailinfo()->getString("nickName"));
        }));
        timer = os::Timer::scheduledTimer(os::Environment::current().runLoop(), 5.0, false,
            os::bindWeak(this, [](ProfilePage& page, os::Timer&) { page.waited->setText("5s"); }));
    }
};

class PageTestTest : public testing_support::PageTest { };

TEST_F(PageTestTest, OpensScriptsAndRecordsAsTheServiceWould)
{
    auto user = signIn(kTeacherWangPhone);
    ASSERT_TRUE(user);
    EXPECT_EQ(UserInfo::nickName(), "王老师");
    EXPECT_EQ(UserInfo::schoolId(), "2001");
    service().reply("user/getUserInfo", R"({"result":true,"detailinfo":{"nickName":"王思雨"}})");

    auto page = open<ProfilePage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    EXPECT_EQ(page->name->text(), "王思雨") << "the scripted reply arrives on the next turn";

    auto sent = service().sent("user/getUserInfo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testing_support::ScriptedService::field(sent[0], "userId"), user->getString("userId"));
    EXPECT_EQ(testing_support::ScriptedService::field(sent[0], "userToken"), user->getString("userToken"));
}

TEST_F(PageTestTest, WaitingMovesVirtualTimeInStepsOnly)
{
    signIn();
    const double start = loop().now();
    auto page = open<ProfilePage>();
    EXPECT_EQ(page->name->text(), "") << "an unscripted request stays open";
    EXPECT_NEAR(loop().now() - start, kAnimationSeconds, 1e-6) << "opening lets the push animation finish";
    EXPECT_FALSE(waitFor([&] { return page->waited->text() == "5s"; }, 4.0));
    EXPECT_NEAR(loop().now() - start, kAnimationSeconds + 4.0, 1e-6);
    // The timer fires in the step that reaches its 5 s.
    EXPECT_TRUE(waitFor([&] { return page->waited->text() == "5s"; }));
    EXPECT_GE(loop().now() - start, 5.0 - 1e-6);
    EXPECT_LT(loop().now() - start, 5.0 + kStepSeconds);

    // The open request is answered when the test says so.
    auto reply = DataResult::fromJSONString(R"({"result":true,"detailinfo":{"nickName":"林"}})");
    ASSERT_TRUE(service().answerLatest("user/getUserInfo", reply));
    EXPECT_EQ(page->name->text(), "林");
}

} // namespace
