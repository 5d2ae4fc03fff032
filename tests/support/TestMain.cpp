// The GoogleTest main of every test binary. Pages render offscreen.
#include "platform/qt/QtImageCodecs.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Fontconfig, FreeType and Qt's font database keep caches for the life of the
// process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libQt6Gui.so\n";
}

int main(int argc, char** argv)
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
