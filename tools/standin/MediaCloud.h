#pragma once

#include "DemoClips.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// The media cloud of the demo: voice messages (MP3, or M4A sound) and short
// videos (MP4) that signed-in users upload, kept in memory with who uploaded
// them and served back to anyone at the address the upload answered,
// "<base>/media/<name>.mp3", ".m4a" or ".mp4". The demo school's own recordings
// (the names in `DemoClips`) are made on first request; any other name is
// not found.
//
// Upload: POST "/media/upload", multipart/form-data with "userId",
// "userToken", "name" (the file's name in the cloud: letters, digits, "-"
// and "_") and the bytes as the part "file". Answered with the service's
// reply envelope; on success its detail is {"name", "url", "size"}. A name
// is its first uploader's for good, and the demo's own recordings' names are
// no one's to take. What an upload answered as kept stays: past a bound (one
// user's, or everyone's together) the new upload is refused, never an
// earlier one dropped.
class MediaCloud {
public:
    static constexpr const char* kUploadPath = "/media/upload";
    static constexpr const char* kPathPrefix = "/media/";
    // One recording at most (a minute of video at the recorder's bit rate is
    // about six).
    static constexpr std::size_t kMaxFileBytes = 7 * 1024 * 1024;
    // What one user's uploads may keep; an upload past it is refused.
    static constexpr std::size_t kMaxKeptBytesPerUser = 32 * 1024 * 1024;
    // Everything kept at most (many accounts at once); an upload past it is
    // refused, whoever sends it.
    static constexpr std::size_t kMaxKeptBytes = 256 * 1024 * 1024;
    // The refusals past either bound.
    static constexpr const char* kUserFull = "您上传的语音和视频已达上限，无法继续上传";
    static constexpr const char* kCloudFull = "存储空间已满，请稍后再试";

    struct Limits {
        std::size_t keptBytesPerUser = kMaxKeptBytesPerUser;
        std::size_t keptBytes = kMaxKeptBytes;
    };
    MediaCloud() = default;
    // With other bounds, for tests that reach them without sending hundreds
    // of megabytes.
    explicit MediaCloud(Limits limits)
        : limits_(limits)
    {
    }

    struct Upload {
        std::string owner;
        std::string contentType;
        std::shared_ptr<const std::string> bytes;
    };

    // Answers an upload. `owner` is the user whose session the request
    // carries, empty when it carries none that is alive (the relogin reply).
    void answerUpload(const httplib::Request& request, httplib::Response& response, const std::string& owner,
        const std::string& baseUrl);
    // Answers "GET /media/<file>"; false when `file` names nothing here.
    bool serve(std::string_view file, httplib::Response& response);

    std::optional<Upload> uploadForTesting(const std::string& name);

    // What a player makes of the bytes, read the way it reads them:
    // "video/mp4" for an MP4 or MOV with a video track and its index,
    // "audio/mp4" for one with sound only (M4A), "audio/mpeg" for MP3 frames
    // (behind any ID3 tags); empty for anything else, whatever its name or
    // first bytes say (a playlist behind an ID3 tag, a HEIC photo, an MP4
    // cut before its index).
    static std::string contentTypeOf(std::string_view bytes);
    // Whether an MP4's index places samples past the end of its bytes (a file
    // cut short after its index); such an upload is refused as damaged.
    static bool isCutShort(std::string_view bytes);
    // The extension a kept file is served under: ".mp4", ".m4a" or ".mp3".
    static std::string extensionOf(const std::string& contentType);

private:
    Limits limits_;
    std::mutex mutex_;
    std::map<std::string, Upload> uploads_;
    // Every name given out and whose it is (the bare name, without extension).
    std::map<std::string, std::string> owners_;
    std::map<std::string, std::size_t> keptByOwner_;
    std::size_t keptBytes_ = 0;
    DemoClips clips_;
};
