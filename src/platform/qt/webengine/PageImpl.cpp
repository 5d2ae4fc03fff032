#include "PageImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qtbackend::webengine {

namespace {

// Input events carry the time they happen, on the clock Qt's own input uses.
quint64 inputTime()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return quint64(clock.msecsSinceReference() + clock.elapsed());
}

} // namespace

PageImpl::PageImpl(PageView* view)
    : view_(view)
{
}

PageImpl::~PageImpl()
{
    if (view_ && QCoreApplication::instance())
        view_->close();
}

void PageImpl::load(const std::string& url)
{
    if (view_)
        view_->load(QUrl(QString::fromStdString(url)));
}

void PageImpl::stop()
{
    if (view_)
        view_->stop();
}

void PageImpl::runScript(const std::string& script)
{
    if (view_)
        view_->runScript(QString::fromStdString(script));
}

void PageImpl::resize(double width, double height, double scale)
{
    if (view_)
        view_->resize(width, height, scale);
}

bool PageImpl::show(std::uintptr_t host, double x, double y, double width, double height, double scale)
{
    return view_ && view_->show(host, x, y, width, height, scale);
}

void PageImpl::hide()
{
    if (view_)
        view_->hide();
}

void PageImpl::pointer(Pointer phase, double x, double y)
{
    if (!view_)
        return;
    const double unit = view_->unit();
    QPointF at(x * unit, y * unit);
    if (phase == Pointer::Down)
        view_->focus();
    QEvent::Type type = phase == Pointer::Down ? QEvent::MouseButtonPress
        : phase == Pointer::Up                 ? QEvent::MouseButtonRelease
                                               : QEvent::MouseMove;
    Qt::MouseButtons buttons = phase == Pointer::Up ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(inputTime());
    view_->send(event);
}

void PageImpl::wheel(double x, double y, double dx, double dy)
{
    if (!view_)
        return;
    const double unit = view_->unit();
    QPointF at(x * unit, y * unit);
    // Positive deltas move the content up and left, as a finger's drag
    // the other way would. A wheel notch (60 points) goes to the engine
    // as a notch, scaled as the page is zoomed, so the page moves by the
    // engine's own step in CSS pixels, as in a browser window.
    QPoint angle(int(std::lround(-dx * 2 * unit)), int(std::lround(-dy * 2 * unit)));
    QWheelEvent event(at, at, QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(inputTime());
    view_->send(event);
}

void PageImpl::key(const Key& key)
{
    if (!view_)
        return;
    view_->focusForKeys();
    const QString text = QString::fromStdString(key.text);
    const auto modifiers = Qt::KeyboardModifiers::fromInt(int(key.modifiers));
    if (key.press) {
        // A browser window asks its view first whether a shortcut is the
        // page's (an editing command in a field); the engine learns that
        // it is from this question.
        QKeyEvent question(QEvent::ShortcutOverride, key.code, modifiers, key.scanCode, key.virtualKey,
            key.nativeModifiers, text, key.autoRepeat);
        question.setTimestamp(inputTime());
        view_->send(question);
    }
    QKeyEvent event(key.press ? QEvent::KeyPress : QEvent::KeyRelease, key.code, modifiers, key.scanCode,
        key.virtualKey, key.nativeModifiers, text, key.autoRepeat);
    event.setTimestamp(inputTime());
    view_->send(event);
}

void PageImpl::compose(const std::string& commit, const std::string& preedit, int cursor)
{
    if (!view_)
        return;
    view_->focusForKeys();
    const QString composing = QString::fromStdString(preedit);
    QList<QInputMethodEvent::Attribute> attributes;
    if (!composing.isEmpty())
        attributes.append({ QInputMethodEvent::Cursor, std::clamp(cursor, 0, int(composing.size())), 1, QVariant() });
    // Committed as an input method's text, so any script is typed whole.
    QInputMethodEvent event(composing, attributes);
    event.setCommitString(QString::fromStdString(commit));
    view_->send(event);
}

} // namespace qtbackend::webengine
