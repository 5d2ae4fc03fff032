// The media cloud: recordings uploaded by a signed-in user are kept with
// their owner and served to anyone at the address the upload answered; the
// demo's own recordings are served, any other name is not found.

#include "StandinFixture.h"

#include "support/MediaSamples.h"
#include "support/OrientedClip.h"

#include <filesystem>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace standin_testing;

using testing_support::media_samples::box;
using testing_support::media_samples::id3Tag;
using testing_support::media_samples::movie;
using testing_support::media_samples::mp3Frames;

const std::string kMp3 = testing_support::media_samples::mp3();
const std::string kMp4 = testing_support::media_samples::mp4();

std::string mediaFile(const std::string& name)
{
    std::ifstream in(std::string(QM_GOLDEN_DIR) + "/../tools/standin/media/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StandinMediaCloudTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // A demo recording is encoded when first asked for, which takes a few
        // seconds on a busy machine under the sanitizers.
        client().set_read_timeout(60, 0);
    }

    DataResultPtr upload(
        const DataItemPtr& user, const std::string& name, const std::string& bytes, int* status = nullptr)
    {
        httplib::MultipartFormDataItems parts { { "name", name, "", "" },
            { "file", bytes, "recording.bin", "application/octet-stream" } };
        if (user) {
            parts.push_back({ "userId", user->getString("userId"), "", "" });
            parts.push_back({ "userToken", user->getString("userToken"), "", "" });
        }
        return envelopeOf(client().Post("/media/upload", parts), status);
    }

    // The path part of an address the cloud answered.
    static std::string pathOf(const std::string& url)
    {
        auto at = url.find("/media/");
        return at == std::string::npos ? url : url.substr(at);
    }
};

TEST_F(StandinMediaCloudTest, ARecordingIsKeptWithItsOwnerAndServedToAnyone)
{
    auto wang = login(kTeacherWangPhone);
    const struct {
        const char* name;
        const std::string& bytes;
        const char* type;
    } cases[] = { { "0f4e2a1c-voice", kMp3, "audio/mpeg" }, { "7b1d9e2f-video", kMp4, "video/mp4" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = upload(wang, c.name, c.bytes);
        ASSERT_FALSE(reply->hasError()) << reply->message();
        const std::string url = reply->detailinfo()->getString("url");
        EXPECT_EQ(url, server().baseUrl() + "/media/" + c.name + (c.bytes == kMp4 ? ".mp4" : ".mp3"));
        EXPECT_EQ(reply->detailinfo()->getLong("size"), std::int64_t(c.bytes.size()));
        auto kept = server().mediaUploadForTesting(c.name);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->owner, wang->getString("userId"));

        // Fetched without a session, as a player fetches it.
        auto fetched = client().Get(pathOf(url).c_str());
        ASSERT_TRUE(fetched);
        EXPECT_EQ(fetched->status, 200);
        EXPECT_EQ(fetched->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(fetched->body, c.bytes);
    }
}

// What a player makes of the bytes decides what is kept, never the first
// bytes alone: recordings as phones and encoders write them are kept as what
// they are (an M4A as sound), and a playlist behind an ID3 tag, a photo in an
// ISO file, a video cut before its index or without a track are refused.
TEST(MediaCloudContent, IsReadTheWayAPlayerReadsIt)
{
    const std::string ftypIsom = box("ftyp", std::string("isom\0\0\x02\0isomiso2avc1mp41", 24));
    const std::string ftypM4a = box("ftyp", std::string("M4A \0\0\0\0M4A mp42isom\0\0\0\0", 24));
    const std::string ftypQt = box("ftyp", std::string("qt  \0\0\x02\0qt  ", 12));
    const std::string mdat = box("mdat", std::string(300, '\x22'));
    const std::string playlistM3u = "#EXTM3U\n#EXTINF:10,\nhttp://198.51.100.7/a.mp3\nfile:///etc/passwd\n";
    const std::string playlistHls
        = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nhttp://198.51.100.7/s0.ts\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* type; // "" refused
    } cases[] = {
        // Sound.
        { "MP3 behind an ID3v2.4 tag", id3Tag() + mp3Frames(3), "audio/mpeg" },
        { "MP3 behind an ID3v2.3 tag, MPEG-2 voice frames", id3Tag(3) + mp3Frames(4, true), "audio/mpeg" },
        { "MP3 without a tag, an ID3v1 tag at the end", mp3Frames(2) + "TAG" + std::string(125, ' '), "audio/mpeg" },
        { "MP3 behind a tag padded with zeros", id3Tag() + std::string(256, '\0') + mp3Frames(2), "audio/mpeg" },
        { "M4A of a phone's voice memo", ftypM4a + movie({ "soun" }) + mdat, "audio/mp4" },
        { "M4A with its index after the sound", ftypM4a + mdat + movie({ "soun" }), "audio/mp4" },
        // Pictures that move.
        { "MP4 with video and sound", kMp4, "video/mp4" },
        { "MP4 with its index at the end", ftypIsom + box("free", "") + mdat + movie({ "vide", "soun" }), "video/mp4" },
        { "MP4 with bytes after its last box", kMp4 + std::string(100, 'v'), "video/mp4" },
        { "a phone's MOV", ftypQt + box("wide", "") + mdat + movie({ "soun", "vide" }), "video/mp4" },
        // Refused.
        { "M3U playlist behind an ID3 tag", id3Tag() + playlistM3u, "" },
        { "HLS playlist behind an ID3 tag", id3Tag() + playlistHls, "" },
        { "mpv EDL behind an ID3 tag", id3Tag() + "# mpv EDL v0\nhttp://198.51.100.7/a.mp3\n", "" },
        { "a page behind an ID3 tag", id3Tag() + "<html><body>hi</body></html>", "" },
        { "an ID3 tag alone", id3Tag(), "" },
        { "an ID3 tag whose size runs past the end", std::string("ID3\x04\0\0\0\0\x7F\x7F", 10) + mp3Frames(1), "" },
        { "one MP3 frame with a playlist after it", mp3Frames(1) + playlistM3u, "" },
        { "an MP3 frame cut short", mp3Frames(1).substr(0, 200), "" },
        { "HEIC photo of ImageMagick's HEIF writer", mediaFile("photo.heic"), "" },
        { "AVIF photo of ImageMagick's HEIF writer", mediaFile("photo.avif"), "" },
        { "a HEIC brand with a movie box", box("ftyp", std::string("heic\0\0\0\0mif1heic", 16)) + movie({ "vide" }),
            "" },
        { "MP4 without its index", ftypIsom + mdat, "" },
        { "MP4 cut inside its index",
            (ftypIsom + mdat + movie({ "vide" })).substr(0, ftypIsom.size() + mdat.size() + 60), "" },
        { "MP4 whose movie has no track", ftypIsom + box("moov", box("mvhd", std::string(100, '\0'))) + mdat, "" },
        { "MP4 with only a text track", ftypIsom + movie({ "text" }) + mdat, "" },
        { "a box size smaller than its header", ftypIsom + std::string("\0\0\0\x04moov", 8), "" },
        { "a 64-bit box size past the end", ftypIsom + std::string("\0\0\0\x01moov\0\0\0\x01\0\0\0\0", 16), "" },
        { "text", "not a recording", "" },
        { "nothing", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MediaCloud::contentTypeOf(c.bytes), c.type);
    }
    EXPECT_FALSE(mediaFile("photo.heic").empty()) << "the photos are made by make-media.sh beside them";
}

TEST_F(StandinMediaCloudTest, AnM4aIsKeptAndServedAsSound)
{
    auto wang = login(kTeacherWangPhone);
    const std::string m4a = box("ftyp", std::string("M4A \0\0\0\0M4A mp42isom", 20)) + movie({ "soun" })
        + box("mdat", std::string(300, '\x22'));
    auto reply = upload(wang, "memo-1", m4a);
    ASSERT_FALSE(reply->hasError()) << reply->message();
    const std::string url = reply->detailinfo()->getString("url");
    EXPECT_EQ(url, server().baseUrl() + "/media/memo-1.m4a");
    ASSERT_TRUE(server().mediaUploadForTesting("memo-1"));
    auto fetched = client().Get(pathOf(url).c_str());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->get_header_value("Content-Type"), "audio/mp4");
    EXPECT_EQ(fetched->body, m4a);
    for (const char* refused : { "photo.heic", "photo.avif" }) {
        SCOPED_TRACE(refused);
        auto photo = upload(wang, std::string("photo-") + (refused[6] == 'h' ? "1" : "2"), mediaFile(refused));
        EXPECT_EQ(photo->message(), "只能上传语音或视频");
    }
}

TEST_F(StandinMediaCloudTest, UploadsThatCannotBeKeptAreRefused)
{
    auto wang = login(kTeacherWangPhone);
    ASSERT_FALSE(upload(wang, "taken", kMp3)->hasError());
    const struct {
        const char* what;
        bool signedIn;
        std::string name;
        std::string bytes;
        const char* message;
    } cases[] = {
        { "no session", false, "a1", kMp3, "登录已失效，请重新登录" },
        { "no name", true, "", kMp3, "缺少参数：name" },
        { "a name with a path in it", true, "../a1", kMp3, "文件名格式错误" },
        { "a name already taken", true, "taken", kMp3, "文件已存在" },
        { "no bytes", true, "a2", "", "请选择要上传的文件" },
        { "not a recording", true, "a3", "<html>not a recording</html>", "只能上传语音或视频" },
        { "over the cap", true, "a4", kMp4 + std::string(MediaCloud::kMaxFileBytes, 'x'), "文件不能超过7MB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto reply = upload(c.signedIn ? wang : nullptr, c.name, c.bytes);
        EXPECT_TRUE(reply->hasError());
        EXPECT_EQ(reply->message(), c.message);
    }
    EXPECT_FALSE(server().mediaUploadForTesting("a1"));
    EXPECT_EQ(server().mediaUploadForTesting("taken")->owner, wang->getString("userId")) << "the first upload stays";
}

std::uint32_t readBig32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void writeBig32(std::string& bytes, std::size_t at, std::uint64_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * (3 - i))) & 0xFF);
}

// Moves every chunk offset of the sample tables inside `moov[from, to)` by `shift`.
void shiftChunkOffsets(std::string& moov, std::size_t from, std::size_t to, std::uint32_t shift)
{
    for (std::size_t at = from; at + 8 <= to;) {
        const std::size_t size = readBig32(moov, at);
        const std::string type = moov.substr(at + 4, 4);
        if (size < 8 || at + size > to)
            return;
        if (type == "trak" || type == "mdia" || type == "minf" || type == "stbl")
            shiftChunkOffsets(moov, at + 8, at + size, shift);
        if (type == "stco") {
            const std::uint32_t count = readBig32(moov, at + 12);
            for (std::uint32_t i = 0; i < count; ++i)
                writeBig32(moov, at + 16 + 4 * i, readBig32(moov, at + 16 + 4 * i) + shift);
        }
        at += size;
    }
}

// An MP4 as cameras and web services save it for streaming: its index (the
// movie box) before the pictures, the chunk offsets moved past it.
std::string indexFirst(const std::string& mp4)
{
    std::string head, moov, rest;
    for (std::size_t at = 0; at + 8 <= mp4.size();) {
        const std::size_t size = readBig32(mp4, at);
        const std::string type = mp4.substr(at + 4, 4);
        if (size < 8 || at + size > mp4.size())
            break;
        (type == "ftyp" ? head : type == "moov" ? moov : rest) += mp4.substr(at, size);
        at += size;
    }
    shiftChunkOffsets(moov, 8, moov.size(), std::uint32_t(moov.size()));
    return head + moov + rest;
}

// A clip cut short after its index is refused as damaged, as a player
// would find it: the index promises frames the bytes do not hold. The same
// clip whole is kept, and so is one cut before its index (which no player
// can start) refused as before.
TEST_F(StandinMediaCloudTest, AClipCutShortAfterItsIndexIsRefusedAsDamaged)
{
    const std::string path
        = (std::filesystem::temp_directory_path() / ("quillmere-cut-" + std::to_string(::getpid()) + ".mp4")).string();
    testing_support::ClipFormat format;
    format.frames = 75;
    ASSERT_TRUE(testing_support::writeQuarterClip(path, format));
    std::ifstream in(path, std::ios::binary);
    const std::string indexLast(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(path);
    const std::string whole = indexFirst(indexLast);
    ASSERT_EQ(whole.size(), indexLast.size());
    ASSERT_NE(whole.find("moov"), std::string::npos);
    ASSERT_LT(whole.find("moov"), whole.find("mdat"));
    // Where the pictures start: past the index.
    const std::size_t pictures = whole.find("mdat") + 4;

    auto wang = login(kTeacherWangPhone);
    const struct {
        const char* what;
        std::string bytes;
        const char* message; // nullptr: kept
    } cases[] = {
        { "index first, whole", whole, nullptr },
        { "index last, whole", indexLast, nullptr },
        { "index first, cut a third into its pictures", whole.substr(0, pictures + (whole.size() - pictures) / 3),
            "文件已损坏，请重新录制" },
        { "index first, cut inside its index", whole.substr(0, pictures - 100), "只能上传语音或视频" },
        { "index first, the last byte missing", whole.substr(0, whole.size() - 1), "文件已损坏，请重新录制" },
        { "index last, cut at a third", indexLast.substr(0, indexLast.size() / 3), "只能上传语音或视频" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "cut-" + std::to_string(++n);
        auto reply = upload(wang, name, c.bytes);
        if (!c.message) {
            EXPECT_FALSE(reply->hasError()) << reply->message();
            EXPECT_TRUE(server().mediaUploadForTesting(name));
        } else {
            EXPECT_TRUE(reply->hasError());
            EXPECT_EQ(reply->message(), c.message);
            EXPECT_FALSE(server().mediaUploadForTesting(name));
        }
    }
}

// A name is its first uploader's for good, the demo's recordings are no one's
// to take, and what one user keeps never pushes out another's uploads nor
// their own earlier ones: past their bound, their new upload is refused.
TEST_F(StandinMediaCloudTest, NamesAreTheUploadersAndTheKeepLimitIsPerUser)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    for (const char* demo : { "video-7501", "voice-70021", "clip-sports-day", "circle-8011" }) {
        SCOPED_TRACE(demo);
        auto reply = upload(chen, demo, kMp4);
        EXPECT_TRUE(reply->hasError());
        EXPECT_EQ(reply->message(), "文件已存在");
    }
    auto demo = client().Get("/media/video-7501.mp4");
    ASSERT_TRUE(demo);
    EXPECT_NE(demo->body, kMp4) << "the demo's recording is still served";

    ASSERT_FALSE(upload(wang, "wang-voice", kMp3)->hasError());
    // Chen sends more than one user may keep: what fits is kept, the rest is
    // refused, and nothing kept before goes.
    const std::string big = kMp4 + std::string(MediaCloud::kMaxFileBytes - kMp4.size(), 'v');
    const std::size_t fits = MediaCloud::kMaxKeptBytesPerUser / big.size();
    for (std::size_t i = 0; i < fits + 2; ++i) {
        SCOPED_TRACE(i);
        auto reply = upload(chen, "chen-" + std::to_string(i), big);
        if (i < fits) {
            ASSERT_FALSE(reply->hasError()) << reply->message();
            continue;
        }
        EXPECT_TRUE(reply->hasError());
        EXPECT_EQ(reply->message(), MediaCloud::kUserFull);
        EXPECT_FALSE(server().mediaUploadForTesting("chen-" + std::to_string(i))) << "nothing of it is kept";
    }
    for (std::size_t i = 0; i < fits; ++i) {
        SCOPED_TRACE(i);
        auto served = client().Get(("/media/chen-" + std::to_string(i) + ".mp4").c_str());
        ASSERT_TRUE(served);
        EXPECT_EQ(served->status, 200) << "an upload answered as kept is served";
        EXPECT_EQ(served->body.size(), big.size());
    }
    auto kept = server().mediaUploadForTesting("wang-voice");
    ASSERT_TRUE(kept) << "Wang's upload stays";
    EXPECT_EQ(*kept->bytes, kMp3);

    // Chen's bound is Chen's: Wang still uploads, and a refused upload took
    // no name.
    const std::string refused = "chen-" + std::to_string(fits);
    auto wangs = upload(wang, refused, kMp3);
    EXPECT_FALSE(wangs->hasError()) << wangs->message();
    // A name is its first uploader's for good.
    auto taken = upload(wang, "chen-0", kMp3);
    EXPECT_TRUE(taken->hasError());
    EXPECT_EQ(taken->message(), "文件已存在");
}

// Past the bound of everything kept, a new upload is refused whoever sends
// it, and every upload kept before is still served, whoever's it is. (The
// bounds are small here; the stand-in's own are hundreds of megabytes.)
TEST(MediaCloudBounds, PastEitherBoundTheNewUploadIsRefusedAndEveryEarlierOneStays)
{
    const std::string clip = kMp4 + std::string(1000, 'v');
    MediaCloud cloud(MediaCloud::Limits { 3 * clip.size(), 5 * clip.size() });
    auto send = [&](const std::string& owner, const std::string& name) {
        httplib::Request request;
        request.files.emplace("name", httplib::MultipartFormData { "name", name, "", "" });
        request.files.emplace("file", httplib::MultipartFormData { "file", clip, "clip.mp4", "video/mp4" });
        httplib::Response response;
        cloud.answerUpload(request, response, owner, "http://127.0.0.1");
        return DataResult::fromJSONString(response.body);
    };
    const struct {
        const char* owner;
        const char* name;
        const char* refusal; // nullptr: kept
    } steps[] = {
        { "a", "a-0", nullptr },
        { "a", "a-1", nullptr },
        { "a", "a-2", nullptr },
        { "a", "a-3", MediaCloud::kUserFull },
        { "b", "b-0", nullptr },
        { "b", "b-1", nullptr },
        { "c", "c-0", MediaCloud::kCloudFull },
        { "b", "b-2", MediaCloud::kCloudFull },
        { "a", "a-4", MediaCloud::kUserFull },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto reply = send(step.owner, step.name);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->hasError(), step.refusal != nullptr) << reply->message();
        if (step.refusal)
            EXPECT_EQ(reply->message(), step.refusal);
        EXPECT_EQ(bool(cloud.uploadForTesting(step.name)), step.refusal == nullptr);
    }
    for (const auto& step : steps) {
        if (step.refusal)
            continue;
        SCOPED_TRACE(step.name);
        httplib::Response response;
        ASSERT_TRUE(cloud.serve(std::string(step.name) + ".mp4", response)) << "an upload answered as kept is served";
        EXPECT_EQ(response.body, clip);
    }
}

TEST_F(StandinMediaCloudTest, TheDemoRecordingsAreServedAndOtherNamesAreNotFound)
{
    const struct {
        const char* path;
        int status;
        const char* type;
    } cases[] = {
        { "/media/clip-sports-day.mp4", 200, "video/mp4" },
        { "/media/video-7501.mp4", 200, "video/mp4" },
        { "/media/voice-70021.mp3", 200, "audio/mpeg" },
        { "/media/anything-else.mp4", 404, "application/json" },
        { "/media/upload", 404, "application/json" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = client().Get(c.path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->get_header_value("Content-Type").rfind(c.type, 0), 0u);
        if (c.status == 200)
            EXPECT_EQ(MediaCloud::contentTypeOf(reply->body), c.type);
    }
}

TEST_F(StandinMediaCloudTest, TheDemoChatRecordingsPointAtTheMediaCloud)
{
    auto wang = login(kTeacherWangPhone);
    std::vector<std::string> recordings;
    for (const auto& message : server().recordsForTesting("chatMessages")) {
        const int type = message->getInt("type");
        if (type == 3 || type == 4)
            recordings.push_back(message->getString("content"));
    }
    ASSERT_FALSE(recordings.empty());
    for (const auto& url : recordings) {
        SCOPED_TRACE(url);
        auto reply = client().Get(pathOf(url).c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }
}

} // namespace
