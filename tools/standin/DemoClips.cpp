#include "DemoClips.h"

#include "platform/media/MediaWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr double kClipSeconds = 4;
constexpr int kClipWidth = 640;
constexpr int kClipHeight = 360;

std::shared_ptr<const std::string> makeClip()
{
    std::error_code error;
    const auto folder = std::filesystem::temp_directory_path(error);
    if (error)
        return nullptr;
    std::string pattern = (folder / "qm-standin-clip-XXXXXX.mp4").string();
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return nullptr;
    ::close(fd);
    std::shared_ptr<const std::string> bytes;
    if (media::writeTestClip(pattern, kClipSeconds, kClipWidth, kClipHeight, 20, true)) {
        std::ifstream in(pattern, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        if (!out.str().empty())
            bytes = std::make_shared<const std::string>(out.str());
    }
    std::filesystem::remove(pattern, error);
    return bytes;
}

} // namespace

std::shared_ptr<const std::string> DemoClips::clip(const std::string& name)
{
    // Made under the lock: a clip takes a moment and is asked for rarely.
    std::lock_guard lock(mutex_);
    if (auto found = clips_.find(name); found != clips_.end())
        return found->second;
    auto bytes = makeClip();
    if (bytes)
        clips_[name] = bytes;
    return bytes;
}
