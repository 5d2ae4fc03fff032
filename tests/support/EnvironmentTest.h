#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The permission bits of a file or folder (0 when it is missing).
unsigned fileMode(const std::string& path);

// A fresh world per test: a temporary data root, the virtual clock and a
// new Environment with the packaged resources. The helpers act on the
// environment in force, so a test with a second app (`OtherPhone`) drives
// whichever phone it has put in force.
class EnvironmentTest : public ::testing::Test {
public:
    // What each fresh environment installs of the layers above the platform
    // the binary links (the kit's presenter, the app's page openers); set
    // once by the binary's main.
    using LayerSetUp = void (*)();
    static void setLayerSetUp(LayerSetUp setUp);

protected:
    EnvironmentTest();
    ~EnvironmentTest() override;

    os::Environment& env() { return os::Environment::current(); }
    os::RunLoop& loop() { return env().runLoop(); }
    os::VirtualClock& clock() { return dynamic_cast<os::VirtualClock&>(env().clock()); }
    const std::string& root() const { return root_.path(); }

    // Moves virtual time forward, running what falls due.
    void advance(double seconds) { loop().advance(seconds); }
    void runUntilIdle() { loop().runUntilIdle(); }
    // Runs posts from worker threads (real time) until `done` or the time-out.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0)
    {
        return loop().runUntil(done, timeoutSeconds);
    }

private:
    TempDir root_;
    std::shared_ptr<os::VirtualClock> clock_;
    std::unique_ptr<os::Environment> env_;
};

} // namespace testing_support
