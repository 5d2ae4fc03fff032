#include "MediaCloud.h"

#include "ApiReply.h"
#include "CheckText.h"

#include "kit/data/model/DataItem.h"

#include <httplib.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr std::size_t kMaxNameBytes = 64;

void answer(httplib::Response& response, const DataResultPtr& envelope)
{
    response.set_content(ApiReply::toJson(envelope), kJsonType);
}

std::string field(const httplib::Request& request, const char* key)
{
    if (request.has_file(key))
        return request.get_file_value(key).content;
    return request.get_param_value(key);
}

// A cloud file name: letters, digits, "-" and "_" (a UUID is one).
bool isCloudName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameBytes)
        return false;
    for (char c : name)
        if (c != '-' && !CheckText::isPlainName(std::string_view(&c, 1)))
            return false;
    return true;
}

} // namespace

namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The bytes of one MPEG layer III frame whose header starts `bytes`, or 0
// when they do not start with such a header (free bit rates included: a
// player cannot find their frames without searching).
std::size_t mp3FrameLength(std::string_view bytes)
{
    if (bytes.size() < 4)
        return 0;
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    const auto b2 = static_cast<unsigned char>(bytes[2]);
    if (static_cast<unsigned char>(bytes[0]) != 0xFF || (b1 & 0xE0) != 0xE0)
        return 0;
    const int version = (b1 >> 3) & 3; // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = (b1 >> 1) & 3; // 1 layer III
    const int rateIndex = b2 >> 4;
    const int sampleIndex = (b2 >> 2) & 3;
    if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
        return 0;
    static constexpr int kMpeg1Rates[] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 };
    static constexpr int kMpeg2Rates[] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 };
    static constexpr int kSampleRates[] = { 44100, 48000, 32000 };
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex];
    const int sampleRate = kSampleRates[sampleIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (b2 >> 1) & 1;
    return std::size_t((mpeg1 ? 144 : 72) * kbps * 1000 / sampleRate + padding);
}

// MP3 as a player reads it: ID3v2 tags skipped by their own sizes, then
// layer III frames, each where the one before ends. A tag with anything
// else behind it (a playlist, a page) is no MP3, whatever its name says.
bool isMp3(std::string_view bytes)
{
    std::size_t at = 0;
    while (bytes.size() - at >= 10 && bytes.substr(at, 3) == "ID3") {
        std::size_t size = 0;
        for (std::size_t i = 6; i < 10; ++i) {
            const auto b = static_cast<unsigned char>(bytes[at + i]);
            if (b & 0x80)
                return false;
            size = (size << 7) | b;
        }
        const bool footer = static_cast<unsigned char>(bytes[at + 5]) & 0x10;
        at += 10 + size + (footer ? 10 : 0);
        if (at > bytes.size())
            return false;
    }
    // Some taggers pad with zeros after the tag.
    while (at < bytes.size() && at < 64 * 1024 && bytes[at] == '\0')
        ++at;
    // Two frames in a row where the bytes hold two; a single short frame
    // only when it is all there is.
    const std::size_t first = mp3FrameLength(bytes.substr(std::min(at, bytes.size())));
    if (first == 0 || at + first > bytes.size())
        return false;
    const std::string_view after = bytes.substr(at + first);
    return after.size() < 4 || mp3FrameLength(after) > 0 || after.starts_with("TAG");
}

struct Box {
    std::string_view type;
    std::string_view body;
};

// The boxes of an ISO media file (MP4, M4A, MOV, HEIF) laid one after the
// other in `bytes`, up to the first whose size runs out of the bytes or is
// too small to hold its own header: a player reads no further, so a box cut
// short is not there, and what follows the last whole box is not read.
std::vector<Box> boxesOf(std::string_view bytes)
{
    std::vector<Box> boxes;
    std::size_t at = 0;
    while (bytes.size() - at >= 8) {
        std::uint64_t size = bigEndian32(bytes, at);
        std::size_t header = 8;
        if (size == 1) {
            if (bytes.size() - at < 16)
                break;
            size = (std::uint64_t(bigEndian32(bytes, at + 8)) << 32) | bigEndian32(bytes, at + 12);
            header = 16;
        } else if (size == 0) {
            size = bytes.size() - at;
        }
        if (size < header || size > bytes.size() - at)
            break;
        boxes.push_back({ bytes.substr(at + 4, 4), bytes.substr(at + header, std::size_t(size) - header) });
        at += std::size_t(size);
    }
    return boxes;
}

std::optional<std::string_view> childBody(std::string_view body, std::string_view type)
{
    for (const Box& box : boxesOf(body))
        if (box.type == type)
            return box.body;
    return std::nullopt;
}

// Brands of still pictures in an ISO media file (HEIC, HEIF, AVIF photos
// and their bursts): a photo, not a recording.
bool isPictureBrand(std::string_view brand)
{
    static constexpr std::string_view kBrands[]
        = { "heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis", "avci", "jpeg" };
    return std::find(std::begin(kBrands), std::end(kBrands), brand) != std::end(kBrands);
}

// "video/mp4" for an ISO media file with a video track, "audio/mp4" for one
// with sound only, empty for anything a player cannot play: no file type box
// first, a picture's brand, no movie box (the index a player needs before
// the first frame), or no track of sound or pictures.
std::string isoMediaType(std::string_view bytes)
{
    if (bytes.size() < 16 || bytes.substr(4, 4) != "ftyp")
        return {};
    const auto boxes = boxesOf(bytes);
    if (boxes.empty())
        return {};
    const std::string_view ftyp = boxes.front().body;
    if (ftyp.size() < 8 || isPictureBrand(ftyp.substr(0, 4)))
        return {};
    const auto movie = std::find_if(boxes.begin(), boxes.end(), [](const Box& box) { return box.type == "moov"; });
    if (movie == boxes.end())
        return {};
    bool video = false;
    bool sound = false;
    for (const Box& track : boxesOf(movie->body)) {
        if (track.type != "trak")
            continue;
        auto media = childBody(track.body, "mdia");
        auto handler = media ? childBody(*media, "hdlr") : std::nullopt;
        if (!handler || handler->size() < 12)
            continue;
        const std::string_view kind = handler->substr(8, 4);
        video = video || kind == "vide";
        sound = sound || kind == "soun";
    }
    return video ? "video/mp4" : sound ? "audio/mp4" : std::string();
}

// The bytes a demuxer reads, from memory.
struct MemoryInput {
    std::string_view bytes;
    std::size_t at = 0;
};

int readMemory(void* opaque, std::uint8_t* buffer, int size)
{
    auto* input = static_cast<MemoryInput*>(opaque);
    const std::size_t left = input->bytes.size() - input->at;
    if (left == 0)
        return AVERROR_EOF;
    const std::size_t n = std::min<std::size_t>(left, std::size_t(size));
    std::copy_n(input->bytes.data() + input->at, n, buffer);
    input->at += n;
    return int(n);
}

std::int64_t seekMemory(void* opaque, std::int64_t offset, int whence)
{
    auto* input = static_cast<MemoryInput*>(opaque);
    if (whence & AVSEEK_SIZE)
        return std::int64_t(input->bytes.size());
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = std::int64_t(input->at);
        break;
    case SEEK_END:
        base = std::int64_t(input->bytes.size());
        break;
    default:
        return -1;
    }
    const std::int64_t target = base + offset;
    if (target < 0 || target > std::int64_t(input->bytes.size()))
        return -1;
    input->at = std::size_t(target);
    return target;
}

// Whether the container's own index (an MP4's sample tables) places a
// sample past the end of the bytes: a file cut short after its index, of
// which a player shows the frames up to the cut and then stops without a
// word. Read the way the player reads it, with FFmpeg's demuxer; a file the
// demuxer cannot open is left to the checks above.
bool indexRunsPastData(std::string_view bytes)
{
    constexpr int kBufferBytes = 64 * 1024;
    MemoryInput input { bytes };
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer)
        return false;
    AVIOContext* io = avio_alloc_context(buffer, kBufferBytes, 0, &input, &readMemory, nullptr, &seekMemory);
    if (!io) {
        av_free(buffer);
        return false;
    }
    AVFormatContext* format = avformat_alloc_context();
    bool pastData = false;
    if (format) {
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0) {
            for (unsigned i = 0; i < format->nb_streams && !pastData; ++i) {
                AVStream* stream = format->streams[i];
                const int entries = avformat_index_get_entries_count(stream);
                for (int k = 0; k < entries && !pastData; ++k) {
                    const AVIndexEntry* entry = avformat_index_get_entry(stream, k);
                    pastData = entry && entry->pos >= 0
                        && std::uint64_t(entry->pos) + std::uint64_t(entry->size) > bytes.size();
                }
            }
            avformat_close_input(&format);
        } else {
            // avformat_open_input frees the context when it fails.
            format = nullptr;
        }
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
    return pastData;
}

} // namespace

bool MediaCloud::isCutShort(std::string_view bytes)
{
    return indexRunsPastData(bytes);
}

std::string MediaCloud::contentTypeOf(std::string_view bytes)
{
    if (std::string type = isoMediaType(bytes); !type.empty())
        return type;
    if (isMp3(bytes))
        return "audio/mpeg";
    return {};
}

std::string MediaCloud::extensionOf(const std::string& contentType)
{
    if (contentType == "video/mp4")
        return ".mp4";
    if (contentType == "audio/mp4")
        return ".m4a";
    return ".mp3";
}

void MediaCloud::answerUpload(
    const httplib::Request& request, httplib::Response& response, const std::string& owner, const std::string& baseUrl)
{
    if (owner.empty())
        return answer(response, ApiReply::relogin());
    const std::string name = field(request, "name");
    if (name.empty())
        return answer(response, ApiReply::failure("缺少参数：name"));
    if (!isCloudName(name))
        return answer(response, ApiReply::failure("文件名格式错误"));
    if (!request.has_file("file") || request.get_file_value("file").content.empty())
        return answer(response, ApiReply::failure("请选择要上传的文件"));
    std::string bytes = request.get_file_value("file").content;
    if (bytes.size() > kMaxFileBytes)
        return answer(response, ApiReply::failure("文件不能超过7MB"));
    const std::string type = contentTypeOf(bytes);
    if (type.empty())
        return answer(response, ApiReply::failure("只能上传语音或视频"));
    if (type != "audio/mpeg" && isCutShort(bytes))
        return answer(response, ApiReply::failure("文件已损坏，请重新录制"));
    const std::string file = name + extensionOf(type);

    std::lock_guard lock(mutex_);
    if (DemoClips::isDemoName(name) || owners_.contains(name))
        return answer(response, ApiReply::failure("文件已存在"));
    const std::size_t size = bytes.size();
    const auto mine = keptByOwner_.find(owner);
    if ((mine == keptByOwner_.end() ? 0 : mine->second) + size > limits_.keptBytesPerUser)
        return answer(response, ApiReply::failure(kUserFull));
    if (keptBytes_ + size > limits_.keptBytes)
        return answer(response, ApiReply::failure(kCloudFull));
    owners_.emplace(name, owner);
    keptBytes_ += size;
    keptByOwner_[owner] += size;
    uploads_.emplace(file, Upload { owner, type, std::make_shared<const std::string>(std::move(bytes)) });
    auto stored = DataItem::create();
    stored->setString(name, "name");
    stored->setString(baseUrl + kPathPrefix + file, "url");
    stored->setLong(static_cast<std::int64_t>(size), "size");
    answer(response, ApiReply::detail(stored));
}

bool MediaCloud::serve(std::string_view file, httplib::Response& response)
{
    {
        std::lock_guard lock(mutex_);
        if (auto found = uploads_.find(std::string(file)); found != uploads_.end()) {
            response.set_content(*found->second.bytes, found->second.contentType);
            return true;
        }
    }
    auto demo = clips_.clip(file);
    if (!demo.bytes)
        return false;
    response.set_content(*demo.bytes, demo.contentType);
    return true;
}

std::optional<MediaCloud::Upload> MediaCloud::uploadForTesting(const std::string& name)
{
    std::lock_guard lock(mutex_);
    for (const char* ext : { ".mp3", ".mp4", ".m4a" })
        if (auto found = uploads_.find(name + ext); found != uploads_.end())
            return found->second;
    return std::nullopt;
}
