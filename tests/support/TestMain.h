#pragma once

namespace testing_support {

// Runs the binary's tests offscreen and answers its exit status; each test
// binary's main (support/main) calls it after choosing what a fresh
// environment installs (EnvironmentTest::setLayerSetUp).
int runTests(int argc, char** argv);

} // namespace testing_support
