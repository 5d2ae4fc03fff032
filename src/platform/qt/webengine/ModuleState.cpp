#include "ModuleState.h"

#include <QByteArray>
#include <QUrl>

namespace qtbackend::webengine {

QList<PageView*>& livePages()
{
    static auto* pages = new QList<PageView*>();
    return *pages;
}

int& pagesAlive()
{
    static int count = 0;
    return count;
}

long& framesShown()
{
    static long frames = 0;
    return frames;
}

PageLimits& pageLimits()
{
    static PageLimits limits;
    return limits;
}

QList<QByteArray>& actionSchemes()
{
    static auto* schemes = new QList<QByteArray>();
    return *schemes;
}

QString& pageProgramFolder()
{
    static auto* folder = new QString();
    return *folder;
}

bool isActionScheme(const QUrl& url)
{
    return actionSchemes().contains(url.scheme().toLower().toLatin1());
}

} // namespace qtbackend::webengine
