#pragma once

// What the module's pages and its engine share for as long as the process
// lives: the pages that exist, the limits of a load, the action schemes.
// Never destroyed: the application may end after the module's statics have
// gone.

#include <QList>
#include <QString>

#include <cstdint>

class QByteArray;
class QUrl;

namespace qtbackend::webengine {

class PageView;

// Live page views, the closed ones still waiting to be deleted included: for
// the action handler to find the page an action address came from, and so
// they can go before the engine when the application ends with pages still
// open.
QList<PageView*>& livePages();

// The engine's view items that exist, the closed ones still waiting to be
// deleted included.
int& pagesAlive();

// Called as each page's view goes; the engine lets its profile go after the last.
void viewGone();

// The frames the pages' own windows have put on screen.
long& framesShown();

// What one page load may take (see Engine::setPageLimits).
struct PageLimits {
    double seconds = 90;
    std::uint64_t growthBytes = std::uint64_t { 768 } << 20;
};
PageLimits& pageLimits();

// The action schemes given at the start, lower case.
QList<QByteArray>& actionSchemes();
bool isActionScheme(const QUrl& url);

// The folder the page views read their page programs from, ending in '/':
// "" for the ones built into the module beside the view's QML.
QString& pageProgramFolder();

} // namespace qtbackend::webengine
