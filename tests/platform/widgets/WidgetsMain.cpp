// The binary of the tests that hold the toolkit against Qt's own widgets:
// a widget application exists before any test makes a plain GUI one.
#include "support/TestMain.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return testing_support::runTests(argc, argv);
}
