// The kit's test binary: the page in front is found through the kit's
// presenter, as in the application.
#include "support/EnvironmentTest.h"
#include "support/TestMain.h"

#include "kit/app/AppControllers.h"

int main(int argc, char** argv)
{
    testing_support::EnvironmentTest::setLayerSetUp([] { AppControllers::installAsPresenter(); });
    return testing_support::runTests(argc, argv);
}
