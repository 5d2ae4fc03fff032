#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <cstdint>

class QWindow;

namespace qtbackend {

// On X, Qt paints a window whole as soon as the server says it is mapped,
// and the server's Expose events for the same mapping come right behind
// that notice: handled as well, they would put the same pixels on the
// window a second time, a frame later. Every X event carries the number of
// the last request the server had handled when it made the event, and the
// paint's own requests come after the mapping's notice: an Expose of the
// window no newer than that notice shows nothing the paint does not draw,
// and is dropped here. An Expose made later (the window uncovered) paints
// as ever. Elsewhere than on X this does nothing.
class StaleExposeFilter final : public QAbstractNativeEventFilter {
public:
    // Watches `window` from now on (installed in the application).
    explicit StaleExposeFilter(const QWindow& window);
    ~StaleExposeFilter() override;
    StaleExposeFilter(const StaleExposeFilter&) = delete;
    StaleExposeFilter& operator=(const StaleExposeFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWindow& window_;
    bool installed_ = false;
    // The low 16 bits of the number in the window's last mapping notice,
    // while no newer event has come.
    bool mapped_ = false;
    std::uint16_t mappedAt_ = 0;
};

} // namespace qtbackend
