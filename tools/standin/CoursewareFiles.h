#pragma once

#include <optional>
#include <string>

// The attachments of the demo courseware, made when first asked for: a
// short clip of moving colour bars with a tone (MP4), a tone (MP3) and a
// one-page guide (PDF). Served under "/files/NAME".
namespace CoursewareFiles {

struct File {
    std::string bytes;
    std::string contentType;
};

// The file of that name, or nothing for any other name (or when it cannot be made).
std::optional<File> make(const std::string& name);

} // namespace CoursewareFiles
