// The floor of bench/web_pages.sh: a plain Qt Quick window that holds the
// web engine's view and nothing else, with the engine switches the app's
// web module uses (software drawing without GPU, one renderer, no zygote
// without a sandbox, an off-the-record profile, no scroll bars). It loads
// the address it is given at a phone page's size (375 x 603 points) and
// prints the frames its window has put on screen four times a second
// ("frames N", when the count moved) and the page's title when it changes
// ("title TEXT").
//
//   web_reference URL
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <unistd.h>

namespace {

void addChromiumFlag(const char* flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    flags += flags.isEmpty() ? "" : " ";
    flags += flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

const char* const kWindow = R"(
import QtQuick
import QtQuick.Window
import QtWebEngine

Window {
    width: 375
    height: 603
    visible: true
    property alias view: view
    WebEngineView {
        id: view
        anchors.fill: parent
        profile: WebEngineProfile {
            offTheRecord: true
            httpCacheType: WebEngineProfile.MemoryHttpCache
            persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
            spellCheckEnabled: false
        }
        settings.showScrollBars: false
        settings.dnsPrefetchEnabled: false
        settings.autoLoadIconsForPage: false
    }
}
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: web_reference URL\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    addChromiumFlag("--disable-gpu");
    addChromiumFlag("--renderer-process-limit=1");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        addChromiumFlag("--no-zygote");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);

    QQmlApplicationEngine engine;
    engine.loadData(kWindow);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject* view = window->property("view").value<QObject*>();
    long frames = 0;
    long printedFrames = -1;
    QString printedTitle;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QTimer tell;
    QObject::connect(&tell, &QTimer::timeout, [&] {
        if (frames != printedFrames) {
            printedFrames = frames;
            std::printf("frames %ld\n", frames);
        }
        const QString title = view->property("title").toString();
        if (title != printedTitle) {
            printedTitle = title;
            std::printf("title %s\n", title.toUtf8().constData());
        }
        std::fflush(stdout);
    });
    tell.start(250);
    view->setProperty("url", QUrl(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
