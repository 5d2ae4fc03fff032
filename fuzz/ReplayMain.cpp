// Replays a fuzz target over every file of a corpus folder, so the seeds run
// under the sanitizers of an ordinary build. Every target is linked in, each
// entry point under its own name (FuzzTargets.inc, made by CMake):
//
//   fuzz_replay NAME PATH...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define QM_FUZZ_TARGET(name) extern "C" int qm_fuzz_##name(const std::uint8_t* data, std::size_t size);
#include "FuzzTargets.inc"
#undef QM_FUZZ_TARGET

namespace {

struct FuzzTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

constexpr FuzzTarget kTargets[] = {
#define QM_FUZZ_TARGET(name) { #name, qm_fuzz_##name },
#include "FuzzTargets.inc"
#undef QM_FUZZ_TARGET
};

} // namespace

int main(int argc, char** argv)
{
    const FuzzTarget* target = nullptr;
    for (const auto& t : kTargets)
        if (argc > 1 && std::strcmp(argv[1], t.name) == 0)
            target = &t;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay NAME PATH...\nNAME is one of:");
        for (const auto& t : kTargets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::size_t count = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        if (!std::filesystem::exists(root))
            continue;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(root)) {
            for (auto& e : std::filesystem::recursive_directory_iterator(root))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else {
            files.push_back(root);
        }
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            target->run(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("replayed %zu inputs of %s\n", count, target->name);
    return 0;
}
