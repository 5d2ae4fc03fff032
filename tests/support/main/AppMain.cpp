// The test binaries of shared, teacher and the tools: views open the pages
// they ask for, and the page in front is found through the presenter, as in
// the application.
#include "support/EnvironmentTest.h"
#include "support/TestMain.h"

#include "kit/app/AppControllers.h"
#include "shared/pages/SharedPageOpeners.h"
#include "teacher/pages/TeacherPageOpeners.h"

int main(int argc, char** argv)
{
    testing_support::EnvironmentTest::setLayerSetUp([] {
        SharedPageOpeners::install();
        TeacherPageOpeners::install();
        AppControllers::installAsPresenter();
    });
    return testing_support::runTests(argc, argv);
}
