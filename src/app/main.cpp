// The desktop build of the teacher and institution edition.
#include "kit/constant/AppSettings.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/qt/DesktopApp.h"
#include "platform/qt/QtImageCodecs.h"
#include "platform/qt/QtMediaBackends.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::printf("usage: quillmere [--data-dir DIR] [--api-base URL] [--offscreen] [--screenshot FILE]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::string dataDir;
    std::string apiBase;
    qtbackend::DesktopOptions options;
    options.title = "quillmere";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--data-dir")
            dataDir = value();
        else if (arg == "--api-base")
            apiBase = value();
        else if (arg == "--offscreen")
            options.offscreen = true;
        else if (arg == "--screenshot")
            options.screenshotPath = value();
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
    }
    os::Environment::Options envOptions { dataDir.empty() ? os::Paths::desktop("quillmere", QM_RESOURCES_DIR)
                                                          : os::Paths::underRoot(dataDir, QM_RESOURCES_DIR),
        std::make_shared<os::SteadyClock>() };
    os::Environment env(std::move(envOptions));
    qtbackend::installImageCodecs();
    if (!apiBase.empty())
        AppSettings::current().set("api-base", apiBase);
    qtbackend::installMediaBackends();
    return qtbackend::runDesktop(argc, argv, env, options, nullptr);
}
