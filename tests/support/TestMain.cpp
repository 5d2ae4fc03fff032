// What every test binary's main runs (support/main). Pages render offscreen.
#include "support/TestMain.h"

#include "platform/qt/QtImageCodecs.h"

#include <cstdlib>
#include <gtest/gtest.h>

// libjpeg must be among the libraries loaded at start (the platform's JPEG
// decoder links it). Opened later by Qt's image plugin instead, its
// thread-local block lands in spare static space that the leak checker takes
// for an allocated block of a wild size, and the checker now and then dies at
// exit ("Tracer caught signal 11") after every test has passed.

// Fontconfig, FreeType and Qt's font database keep caches for the life of the
// process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libQt6Gui.so\n";
}

int testing_support::runTests(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtbackend::installImageCodecs();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // The pool's threads would otherwise end while the leak checker stops
    // every thread at exit, which it does not survive.
    qtbackend::endPictureWorkers();
    return result;
}
