#include "EnvironmentTest.h"

#include "platform/ui/Toolkit.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace testing_support {

namespace {

EnvironmentTest::LayerSetUp layerSetUp = nullptr;

} // namespace

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

unsigned fileMode(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

EnvironmentTest::EnvironmentTest()
    : clock_(std::make_shared<os::VirtualClock>())
{
    env_ = std::make_unique<os::Environment>(
        os::Environment::Options { os::Paths::underRoot(root_.path(), QM_RESOURCES_DIR), clock_ });
    if (layerSetUp)
        layerSetUp();
}

void EnvironmentTest::setLayerSetUp(LayerSetUp setUp)
{
    layerSetUp = setUp;
}

EnvironmentTest::~EnvironmentTest()
{
    // Whatever a test drew, no view asked from inside its drawing to be drawn
    // or laid out again: in the window that would paint frame after frame.
    if (auto toolkit = env_->singleton<ui::Toolkit>(); toolkit->asksWhileDrawing() > 0)
        ADD_FAILURE() << toolkit->asksWhileDrawing() << " asks for another frame from inside drawing, the last by "
                      << toolkit->lastAskWhileDrawing();
    env_.reset();
}

} // namespace testing_support
