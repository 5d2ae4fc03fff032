// What every test binary's main runs (support/main). Pages render offscreen.
#include "support/TestMain.h"

#include "platform/qt/QtImageCodecs.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Libraries opened after start (libjpeg, libcrypto and libcurl through the
// app's modules, Qt's plugins) get their thread-local blocks from glibc's
// dynamic TLS. The leak checker's guess at where such a block starts can take
// spare static space for a block of a wild size, and the checker then dies at
// exit ("Tracer caught signal 11") after every test has passed, now and then
// and more often on a busy machine. It is told not to follow those blocks;
// what our code allocates is still checked. The environment's ASAN_OPTIONS
// still override this.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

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
