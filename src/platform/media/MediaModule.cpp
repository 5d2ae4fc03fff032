/*
 * Loads shared-library modules on demand and keeps each outcome, success or failure, under the
 * module's name. A request takes the lock and looks for a kept result; only when there is none
 * does it open the library, call its entry function and compare the size at the head of the table
 * with the caller's. Changing the test directory empties the kept results, so the next request
 * opens again.
 */
#include "MediaModule.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace media {

namespace {

struct Loaded {
    const void* table = nullptr;
    std::string error;
};

struct Modules {
    std::mutex mutex;
    std::map<std::string, Loaded> loaded;
    std::string directoryOverride;
};

Modules& modules()
{
    static Modules state;
    return state;
}

Loaded open(const std::string& dir, const std::string& name, std::size_t tableSize)
{
    const std::string path = dir + "/quillmere_" + name + ".so";
    // The module stays loaded for the life of the process: its library's
    // threads and callbacks may outlive any one user.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        return { nullptr, "cannot load " + path + ": " + (why ? why : "unknown error") };
    }
    const std::string entryName = "quillmere_" + name + "_calls";
    auto entry = reinterpret_cast<const void* (*)()>(dlsym(module, entryName.c_str()));
    const void* table = entry ? entry() : nullptr;
    if (!table)
        return { nullptr, path + " has no " + entryName };
    std::size_t size = 0;
    // The table's type is unknown here, so only its leading size is copied out. On a 64-bit build,
    // one extra function pointer makes it 8 bytes larger and the module is refused.
    std::memcpy(&size, table, sizeof size);
    if (size != tableSize)
        return { nullptr, path + " was built against another version of the app" };
    return { table, "" };
}

} // namespace

std::string MediaModule::directory()
{
    if (const char* dir = std::getenv("QM_MEDIA_MODULE_DIR"); dir && *dir)
        return dir;
    return QM_MEDIA_MODULE_DIR;
}

const void* MediaModule::calls(const std::string& name, std::size_t tableSize, std::string* error)
{
    Modules& state = modules();
    std::lock_guard lock(state.mutex);
    auto found = state.loaded.find(name);
    // The lock is held through the load, so threads asking at once cannot load twice.
    if (found == state.loaded.end()) {
        const std::string dir = state.directoryOverride.empty() ? directory() : state.directoryOverride;
        found = state.loaded.emplace(name, open(dir, name, tableSize)).first;
    }
    if (error)
        *error = found->second.error;
    return found->second.table;
}

void MediaModule::setDirectoryForTesting(const std::string& dir)
{
    Modules& state = modules();
    std::lock_guard lock(state.mutex);
    state.directoryOverride = dir;
    state.loaded.clear();
}

} // namespace media
