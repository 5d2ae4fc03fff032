// Uploads through the app's one entry to the media cloud, against the
// stand-in's cloud over loopback.

#include "shared/libs/ALBBMedia/ALBBMedia.h"
#include "shared/libs/ALBBMedia/MediaCloudUploadService.h"

#include "platform/os/FileUtil.h"
#include "platform/os/TextPattern.h"
#include "standin/StandinServer.h"
#include "support/MediaSamples.h"
#include "support/PageTest.h"

#include <httplib.h>

namespace {

using namespace testing_support::demo;

// Recordings the cloud keeps: it reads them as a player does.
const std::string kMp3 = testing_support::media_samples::mp3();
const std::string kMp4 = testing_support::media_samples::mp4();

// Collects the answers of one upload. The handlers hold a pointer to it, so it has to stay in
// place until the upload has answered or been cancelled.
struct Outcome {
    std::vector<services::MediaUploadResult> successes;
    std::vector<std::string> failures;

    services::MediaUploadNotification notification()
    {
        // The handlers are progress, success and failure, in that order. Progress is dropped, so
        // answered() turns true only on a final result.
        return { [](std::uint64_t, std::uint64_t) {},
            [this](const services::MediaUploadResult& r) { successes.push_back(r); },
            [this](const std::string& text) { failures.push_back(text); } };
    }
    bool answered() const { return !successes.empty() || !failures.empty(); }
};

class ALBBMediaTest : public testing_support::PageTest {
protected:
    ALBBMediaTest()
    {
        useStandin();
        signIn(kTeacherWangPhone);
    }

    // The temporary folder is one of the app's own, so a file written here may also be sent as an
    // asset.
    std::string writeTemp(const std::string& name, const std::string& bytes)
    {
        const std::string path = env().paths().temporary() + "/" + name;
        EXPECT_TRUE(os::file::writeAtomically(path, bytes));
        return path;
    }

    // What the cloud serves at an address it answered, fetched as anyone.
    std::string fetch(const std::string& url)
    {
        httplib::Client client("127.0.0.1", standin().port());
        // Cuts the base address off and asks for the rest, such as "/media/<name>.mp4". This
        // client is separate from the app and sends no session. A failed request gives a marker
        // text, so a comparison with the expected bytes fails visibly.
        auto reply = client.Get(url.substr(standin().baseUrl().size()).c_str());
        return reply && reply->status == 200 ? reply->body : "<not served>";
    }
};

// The same file is sent twice at once: each upload gets its own name, so neither can overwrite the
// other in the cloud.
TEST_F(ALBBMediaTest, AFileGoesToTheCloudUnderANewNameAndIsServedFromIt)
{
    const std::string clip = writeTemp("clip.mp4", kMp4);
    Outcome a, b;
    auto first = ALBBMedia::sharedInstance()->upload(ALBBMedia::KindFile, clip, a.notification());
    auto second = ALBBMedia::sharedInstance()->upload(ALBBMedia::KindFile, clip, b.notification());
    ASSERT_TRUE(first && second);
    // No handler may run inside upload() itself; the caller gets its task back first.
    EXPECT_FALSE(a.answered()) << "answers come later";
    ASSERT_TRUE(waitFor([&] { return a.answered() && b.answered(); }, 5.0));

    ASSERT_EQ(a.successes.size(), 1u) << (a.failures.empty() ? "" : a.failures[0]);
    ASSERT_EQ(b.successes.size(), 1u);
    const auto& result = a.successes[0];
    EXPECT_NE(result.name, b.successes[0].name);
    // The name is a UUID in text form, groups of 8, 4, 4, 4 and 12 hexadecimal digits. The
    // extension is not part of it and appears only in the address.
    EXPECT_TRUE(os::TextPattern("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}")
                    .matches(result.name));
    EXPECT_EQ(result.url, standin().baseUrl() + "/media/" + result.name + ".mp4");
    EXPECT_EQ(result.size, kMp4.size());
    EXPECT_EQ(first->request().space, "ios");
    EXPECT_EQ(first->request().directory, "/ios");
    EXPECT_EQ(fetch(result.url), kMp4);
    // The owner is the id of the account signed in by the fixture, so the upload has to carry the
    // session.
    EXPECT_EQ(standin().mediaUploadForTesting(result.name)->owner, "10002") << "the cloud knows who sent it";
    EXPECT_FALSE(os::file::exists(env().paths().documents() + "/media")) << "nothing is kept beside the sender";
}

// The second argument depends on the kind: for KindData it is the bytes themselves, for KindAsset
// an address. The returned tasks are dropped here, and the uploads still finish without anyone
// holding them.
TEST_F(ALBBMediaTest, DataAndAssetsUploadToo)
{
    const std::string voice = writeTemp("voice.mp3", kMp3);
    Outcome data, asset;
    ALBBMedia::sharedInstance()->upload(ALBBMedia::KindData, kMp3, data.notification());
    ALBBMedia::sharedInstance()->upload(ALBBMedia::KindAsset, "file://" + voice, asset.notification());
    ASSERT_TRUE(waitFor([&] { return data.answered() && asset.answered(); }, 5.0));
    ASSERT_EQ(data.successes.size(), 1u);
    EXPECT_EQ(fetch(data.successes[0].url), kMp3);
    ASSERT_EQ(asset.successes.size(), 1u);
    EXPECT_EQ(fetch(asset.successes[0].url), kMp3);
}

// Even an upload that is bound to fail returns a task and reports later, so callers have one path
// for errors.
TEST_F(ALBBMediaTest, FailuresReachTheFailureHandlerOnce)
{
    testing_support::TempDir outside;
    // The file exists and holds a real recording, but it lies outside the app's folders. It is
    // refused with the same text as a missing file.
    const std::string foreign = outside.path() + "/secret.mp3";
    ASSERT_TRUE(os::file::writeAtomically(foreign, kMp3));
    // Named like a video but holding HTML: the content decides, not the extension.
    const std::string page = writeTemp("page.mp4", "<html>not a recording</html>");
    const struct {
        int kind;
        std::string param;
        std::string message;
    } cases[] = {
        { ALBBMedia::KindFile, env().paths().temporary() + "/missing.mp4", "the file to upload cannot be read" },
        { ALBBMedia::KindFile, "", "the file to upload cannot be read" },
        // Assets come only from the app's own folders.
        { ALBBMedia::KindAsset, foreign, "the file to upload cannot be read" },
        { ALBBMedia::KindAsset, "assets-library://asset/1.MOV", "the file to upload cannot be read" },
        { ALBBMedia::KindFile, page, "只能上传语音或视频" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        Outcome o;
        ASSERT_TRUE(ALBBMedia::sharedInstance()->upload(c.kind, c.param, o.notification()));
        EXPECT_FALSE(o.answered());
        ASSERT_TRUE(waitFor([&] { return o.answered(); }, 5.0));
        // Leaves time for a second answer, which the comparison with a list of exactly one failure
        // would catch.
        advance(1.0);
        EXPECT_TRUE(o.successes.empty());
        EXPECT_EQ(o.failures, std::vector<std::string> { c.message });
    }
}

// Three hours on the cloud's clock outlast the session the fixture opened. The refusal arrives
// through the failure handler like any other error.
TEST_F(ALBBMediaTest, AnUploadWithoutALiveSessionIsRefused)
{
    standin().advanceClockForTesting(std::chrono::hours(3));
    Outcome o;
    ALBBMedia::sharedInstance()->uploadByData(kMp3, o.notification());
    ASSERT_TRUE(waitFor([&] { return o.answered(); }, 5.0));
    EXPECT_EQ(o.failures, std::vector<std::string> { "登录已失效，请重新登录" });
}

// An unknown kind is the one case here that returns null, and it calls no handler, not even the
// one for failures. A caller that waits for an answer has to check the returned task.
TEST_F(ALBBMediaTest, UnknownKindsStartNothing)
{
    for (int kind : { 0, 4, -1 }) {
        Outcome o;
        EXPECT_EQ(ALBBMedia::sharedInstance()->upload(kind, "x", o.notification()), nullptr);
        // Time passes and pending work runs before the check, so a late answer would be noticed.
        advance(1.0);
        settle();
        EXPECT_FALSE(o.answered());
    }
}

// Cancelling is silent: it counts neither as a success nor as a failure, so whoever cancels has to
// tidy up without waiting for a handler.
TEST_F(ALBBMediaTest, ACancelledUploadCallsNoHandler)
{
    Outcome o;
    auto task = ALBBMedia::sharedInstance()->uploadByData(kMp3, o.notification());
    task->cancel();
    EXPECT_TRUE(task->isCancelled());
    advance(1.0);
    settle();
    EXPECT_FALSE(o.answered());
}

TEST_F(ALBBMediaTest, AssetAddressesResolveOnlyInsideTheAppsFolders)
{
    const std::string own = writeTemp("a.mp3", kMp3);
    EXPECT_EQ(MediaCloudUploadService::assetPath("file://" + own), own);
    EXPECT_EQ(MediaCloudUploadService::assetPath(own), own);
    // The second path begins with the app's temporary folder but climbs out of it through "..", so
    // comparing the beginning of the text is not enough. Relative and empty paths are refused too.
    for (const std::string bad : { std::string("/etc/passwd"), env().paths().temporary() + "/../../etc/passwd",
             std::string("relative.mp3"), std::string("") })
        EXPECT_EQ(MediaCloudUploadService::assetPath(bad), "") << bad;
}

} // namespace
