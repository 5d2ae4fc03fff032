#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The demo school's recorded videos: short MP4 clips of moving colour bars
// and a tone, made on first request and kept for the server's lifetime.
// Served at "/media/<name>.mp4".
class DemoClips {
public:
    static constexpr const char* kPathPrefix = "/media/";

    // The clip's bytes; nullptr when it could not be made.
    std::shared_ptr<const std::string> clip(const std::string& name);

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::string>> clips_;
};
