#include "StaleExposeFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace qtbackend {

namespace {

// The X protocol's event header, and its MapNotify and Expose events (32
// bytes each on the wire).
struct XEventHeader {
    std::uint8_t responseType;
    std::uint8_t detail;
    std::uint16_t sequence;
};
struct XMapNotifyEvent {
    std::uint8_t responseType;
    std::uint8_t pad0;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};
struct XExposeEvent {
    std::uint8_t responseType;
    std::uint8_t pad0;
    std::uint16_t sequence;
    std::uint32_t window;
};
constexpr std::uint8_t kExpose = 12;
constexpr std::uint8_t kMapNotify = 19;

} // namespace

StaleExposeFilter::StaleExposeFilter(const QWindow& window)
    : window_(window)
{
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

StaleExposeFilter::~StaleExposeFilter()
{
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool StaleExposeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto& header = *static_cast<const XEventHeader*>(message);
    const std::uint8_t type = header.responseType & 0x7f;
    if (type == kMapNotify) {
        const auto& map = *static_cast<const XMapNotifyEvent*>(message);
        if (window_.handle() && map.window == window_.winId()) {
            mapped_ = true;
            mappedAt_ = header.sequence;
        }
        return false;
    }
    if (!mapped_)
        return false;
    // Events come in the order the server made them: once one is newer than
    // the mapping, no Expose of that mapping can follow.
    if (std::int16_t(std::uint16_t(header.sequence - mappedAt_)) > 0) {
        mapped_ = false;
        return false;
    }
    return type == kExpose && window_.handle() && static_cast<const XExposeEvent*>(message)->window == window_.winId();
}

} // namespace qtbackend
