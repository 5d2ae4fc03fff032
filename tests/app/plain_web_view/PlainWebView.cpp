// The reference for the real-window checks of web pages: Qt's own
// QWebEngineView in a plain widget window, with nothing of the app around it
// and the engine switches the app's web module uses (software drawing
// without GPU, one renderer, no zygote without a sandbox). It loads the
// address it is given at a phone page's size (375 x 603 points) and prints
// the page's title each time it changes ("title TEXT"), so a script can
// drive it with the same desktop events as the app and read back what the
// page saw.
//
//   plain_web_view URL
#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QWebEngineView>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: plain_web_view URL\n");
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
    QApplication app(argc, argv);

    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("plain_web_view"));
    view.resize(375, 603);
    QObject::connect(&view, &QWebEngineView::titleChanged, [](const QString& title) {
        std::printf("title %s\n", title.toUtf8().constData());
        std::fflush(stdout);
    });
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
