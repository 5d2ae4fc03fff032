// Qt WebEngine behind the app's web views, built as a module that the app
// loads at its first web page. A page is the engine's Qt Quick view. While
// the app shows it whole and nothing lies over it, the view is in a window
// of its own, a child of the app's window at the web view's frame, where the
// engine draws only what changed and takes input as a browser window does.
// Otherwise (covered, faded, clipped, without a display) it is drawn
// offscreen in software into a picture that the app draws in the web view's
// frame: it needs no widget, so the app runs as a plain GUI application.
#include "WebEngineModule.h"

#include "EngineImpl.h"
#include "ModuleState.h"

#include <string>

extern "C" __attribute__((visibility("default"))) qtbackend::webengine::Engine* quillmere_webengine()
{
    return &qtbackend::webengine::theEngine();
}

// For the engine's tests: what the module calls by name on its view and the
// view's program calls on its bridge that the real objects lack; "" when
// nothing (the engine must have started).
extern "C" __attribute__((visibility("default"))) const char* quillmere_webengine_missing_qml_names()
{
    static std::string missing;
    missing = qtbackend::webengine::theEngine().missingQmlNamesForTesting();
    return missing.c_str();
}

// For the engine's tests: the page views made from now on read their page
// programs from `folder` ("" for the ones built into the module), so a test
// can act a module whose program is missing.
extern "C" __attribute__((visibility("default"))) void quillmere_webengine_read_programs_from_for_testing(
    const char* folder)
{
    QString& kept = qtbackend::webengine::pageProgramFolder();
    kept = QString::fromUtf8(folder ? folder : "");
    if (!kept.isEmpty() && !kept.endsWith(QLatin1Char('/')))
        kept += QLatin1Char('/');
}
