#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

// The files under `root` (any depth) whose bytes hold `text`: the user
// defaults, the keychain file, the databases with their logs, caches.
inline std::vector<std::string> filesHolding(const std::string& root, const std::string& text)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

// Every file under `root`, for a message.
inline std::string listFiles(const std::string& root)
{
    std::string list;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            list += it->path().string() + "\n";
    return list;
}

} // namespace testing_support
