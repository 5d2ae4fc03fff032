// The platform's test binary: its environments install nothing above it.
#include "support/TestMain.h"

int main(int argc, char** argv)
{
    return testing_support::runTests(argc, argv);
}
