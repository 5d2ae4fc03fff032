#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Environment.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzz_support {

// One environment for the whole run, under a fresh temporary folder.
inline os::Environment& environment()
{
    static os::Environment* env = [] {
        std::string root = (std::filesystem::temp_directory_path() / "qm-fuzz-XXXXXX").string();
        if (!::mkdtemp(root.data()))
            std::abort();
        return new os::Environment({ os::Paths::underRoot(root, ""), std::make_shared<os::VirtualClock>() });
    }();
    return *env;
}

} // namespace fuzz_support
