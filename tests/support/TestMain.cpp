// The GoogleTest main of every test binary. Pages render offscreen.
#include "platform/qt/QtImageCodecs.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtbackend::installImageCodecs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
