#include "shared/libs/ALBBMedia/ALBBMedia.h"

#include "kit/constant/AppSettings.h"
#include "platform/os/FileUtil.h"
#include "platform/services/StandInMediaUploadService.h"
#include "support/EnvironmentTest.h"

#include <regex>

namespace {

struct Outcome {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::vector<services::MediaUploadResult> successes;
    std::vector<std::string> failures;

    services::MediaUploadNotification notification()
    {
        return { [this](std::uint64_t sent, std::uint64_t total) { progress.emplace_back(sent, total); },
            [this](const services::MediaUploadResult& r) { successes.push_back(r); },
            [this](const std::string& text) { failures.push_back(text); } };
    }
};

class ALBBMediaTest : public testing_support::EnvironmentTest {
protected:
    ALBBMediaTest() { AppSettings::current().apiBase = "http://127.0.0.1:8123"; }

    std::string writeTemp(const std::string& name, const std::string& bytes)
    {
        const std::string path = env().paths().temporary() + "/" + name;
        EXPECT_TRUE(os::file::writeAtomically(path, bytes));
        return path;
    }
};

TEST_F(ALBBMediaTest, AFileIsStoredAndServedUnderANewName)
{
    const std::string clip = writeTemp("clip.mp4", "video bytes");
    Outcome a, b;
    auto first = ALBBMedia::sharedInstance()->upload(ALBBMedia::KindFile, clip, a.notification());
    auto second = ALBBMedia::sharedInstance()->upload(ALBBMedia::KindFile, clip, b.notification());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(a.successes.empty()); // answers come later
    runUntilIdle();

    ASSERT_EQ(a.successes.size(), 1u);
    ASSERT_EQ(b.successes.size(), 1u);
    const auto& result = a.successes[0];
    EXPECT_NE(result.name, b.successes[0].name);
    EXPECT_TRUE(std::regex_match(
        result.name, std::regex("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}")));
    EXPECT_EQ(result.url, "http://127.0.0.1:8123/media/" + result.name);
    EXPECT_EQ(first->request().space, "ios");
    EXPECT_EQ(first->request().directory, "/ios");
    EXPECT_EQ(os::file::read(env().paths().documents() + "/media/ios/ios/" + result.name), "video bytes");
    EXPECT_EQ(a.progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>> { { 11, 11 } }));
    EXPECT_TRUE(a.failures.empty());
}

TEST_F(ALBBMediaTest, DataAndAssetsUploadToo)
{
    const std::string photo = writeTemp("photo.jpg", "jpeg");
    Outcome data, asset;
    ALBBMedia::sharedInstance()->upload(ALBBMedia::KindData, "raw block", data.notification());
    ALBBMedia::sharedInstance()->upload(ALBBMedia::KindAsset, "file://" + photo, asset.notification());
    runUntilIdle();
    ASSERT_EQ(data.successes.size(), 1u);
    EXPECT_EQ(data.successes[0].size, 9u);
    ASSERT_EQ(asset.successes.size(), 1u);
    EXPECT_EQ(os::file::read(env().paths().documents() + "/media/ios/ios/" + asset.successes[0].name), "jpeg");
}

TEST_F(ALBBMediaTest, FailuresReachTheFailureHandler)
{
    testing_support::TempDir outside;
    const std::string foreign = outside.path() + "/secret.txt";
    ASSERT_TRUE(os::file::writeAtomically(foreign, "not ours"));
    const std::pair<int, std::string> cases[] = {
        { ALBBMedia::KindFile, env().paths().temporary() + "/missing.mp4" },
        { ALBBMedia::KindFile, "" },
        { ALBBMedia::KindAsset, foreign }, // assets come only from the app's own folders
        { ALBBMedia::KindAsset, "assets-library://asset/1.MOV" },
    };
    for (const auto& [kind, param] : cases) {
        SCOPED_TRACE(param);
        Outcome o;
        ASSERT_TRUE(ALBBMedia::sharedInstance()->upload(kind, param, o.notification()));
        runUntilIdle();
        EXPECT_TRUE(o.successes.empty());
        EXPECT_EQ(o.failures.size(), 1u);
        EXPECT_TRUE(o.progress.empty());
    }
}

TEST_F(ALBBMediaTest, UnknownKindsStartNothing)
{
    for (int kind : { 0, 4, -1 }) {
        Outcome o;
        EXPECT_EQ(ALBBMedia::sharedInstance()->upload(kind, "x", o.notification()), nullptr);
        runUntilIdle();
        EXPECT_TRUE(o.successes.empty() && o.failures.empty() && o.progress.empty());
    }
}

TEST_F(ALBBMediaTest, ACancelledUploadCallsNoHandler)
{
    Outcome o;
    auto task = ALBBMedia::sharedInstance()->uploadByData("bytes", o.notification());
    task->cancel();
    runUntilIdle();
    EXPECT_TRUE(o.successes.empty() && o.failures.empty());
    EXPECT_FALSE(os::file::exists(env().paths().documents() + "/media/ios/ios/" + task->request().name));
}

TEST_F(ALBBMediaTest, UnsafeNamesAreRefusedByTheStandIn)
{
    services::StandInMediaUploadService service("http://h/media");
    services::MediaUploadRequest request;
    request.space = "ios";
    request.directory = "/ios";
    for (const char* name : { "..", "../x", "", "a/b" }) {
        request.name = name;
        EXPECT_EQ(service.storagePath(request), "") << name;
    }
    request.name = "ok";
    request.directory = "/../..";
    EXPECT_EQ(service.storagePath(request), "");
}

} // namespace
