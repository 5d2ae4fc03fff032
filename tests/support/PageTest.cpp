#include "PageTest.h"

#include "ScriptedMediaCloud.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/external/WebImageManager.h"
#include "kit/net/HttpEngine.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiUser.h"
#include "standin/StandinServer.h"
#include "teacher/pages/login/LoginForm.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// The page tests open from.
class OpenerPage : public BaseViewController { };

std::string readDemoFile(const std::string& name)
{
    std::ifstream in(std::string(QM_STANDIN_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record the service answers a sign-in of this demo user with.
DataItemPtr demoUserRecord(const std::string& phone)
{
    auto users = DataItemArray::fromJSONString(readDemoFile("users.json"));
    auto school = DataItem::fromJSONString(readDemoFile("school.json"));
    auto user = users ? users->firstItemMatchesValue(phone, "phone") : nullptr;
    if (!user || !school)
        return nullptr;
    auto schoolRecord = school->getDataItem("school");
    auto record = DataItem::create();
    for (const char* key : { "userId", "nickName", "realName", "phone", "roleId", "headImgUrl", "classId" })
        record->setString(user->getString(key), key);
    record->setString(schoolRecord ? schoolRecord->getString("id") : "", "schoolId");
    record->setString(schoolRecord ? schoolRecord->getString("name") : "", "schoolName");
    record->setString("", "studentId");
    record->setString("", "studentName");
    record->setString("0", "relativeFlag");
    record->setString("demo-token-" + user->getString("userId"), "userToken");
    return record;
}

} // namespace

PageTest::PageTest()
    : service_(ScriptedService::install())
    , window_(ui::Window::create())
{
    // The edition the start-up sets up.
    AppSettings::current().APP_PRODUCT_NAME = "quillmere";
    window_->makeKeyAndVisible();
}

PageTest::~PageTest()
{
    window_->setVisible(false);
    if (standin_)
        standin_->stop();
}

void PageTest::useStandin()
{
    useStandin(StandinOptions());
}

void PageTest::useStandin(StandinOptions options)
{
    if (options.dataDir.empty())
        options.dataDir = QM_STANDIN_DATA_DIR;
    standin_ = std::make_unique<StandinServer>(std::move(options));
    auto error = standin_->start();
    ASSERT_FALSE(error) << *error;
    AppSettings::current().apiBase = standin_->baseUrl();
    // The real sender: requests travel over loopback; so do recordings, to
    // the stand-in's media cloud.
    env().setSingleton<ApiSender>(std::make_shared<ApiSender>());
    ScriptedMediaCloud::uninstall();
}

DataItemPtr PageTest::signIn(const std::string& phone)
{
    DataItemPtr user;
    std::string password = demo::kDemoPassword;
    if (standin_) {
        DataResultPtr reply;
        ApiUser::login(phone, password, [&](const auto&, const DataResultPtr& result) { reply = result; });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; })) << "no sign-in reply";
        if (!reply || reply->hasError()) {
            ADD_FAILURE() << "sign-in of " << phone << " failed: " << (reply ? reply->message() : "");
            return nullptr;
        }
        user = reply->detailinfo();
    } else {
        user = demoUserRecord(phone);
        if (!user) {
            ADD_FAILURE() << "no demo user with the phone " << phone;
            return nullptr;
        }
    }
    LoginForm::recordLogin(phone, password, user);
    settle();
    return user;
}

std::shared_ptr<ui::NavigationController> PageTest::navigation()
{
    if (navigation_)
        return navigation_;
    auto root = BaseViewController::create<OpenerPage>();
    navigation_ = ui::NavigationController::create(root);
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    settle();
    return navigation_;
}

void PageTest::settle()
{
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    auto& loop = this->loop();
    for (;;) {
        loop.runDue();
        if (auto jobs = env().existingSingleton<os::WorkQueue>())
            jobs->waitUntilIdle();
        // Pictures are fetched, then decoded on the image manager's own
        // worker: a load counts until its picture is handed out.
        auto engine = env().existingSingleton<HttpEngine>();
        const bool inFlight
            = engine && (engine->activeCount() > 0 || WebImageManager::sharedManager()->pendingCount() > 0);
        const double next = loop.nextDeadline();
        const bool due = next >= 0 && next <= loop.now();
        if (!inFlight && !due)
            return;
        if (Clock::now() > giveUp) {
            ADD_FAILURE() << "transfers or pictures still loading after 20 s of real time";
            return;
        }
        if (!due)
            loop.waitAndRun(0.01);
    }
}

bool PageTest::waitFor(const std::function<bool()>& done, double virtualSeconds)
{
    settle();
    for (double passed = 0; !done() && passed < virtualSeconds; passed += kStepSeconds) {
        advance(kStepSeconds);
        settle();
    }
    return done();
}

} // namespace testing_support
