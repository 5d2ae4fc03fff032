// The module that holds Qt Network: the app reaches the network information
// only through this table, so it does not load Qt Network at start.
#include "platform/qt/network/NetworkCalls.h"

#include <QNetworkInformation>
#include <QObject>

namespace {

void* startWatching(std::function<void(int link, bool cellular)> report)
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return nullptr;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return nullptr;
    // The connections' context: they end with it.
    auto* context = new QObject;
    auto tell = [info, report = std::move(report)] {
        const bool cellular = info->supports(QNetworkInformation::Feature::TransportMedium)
            && info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
        report(static_cast<int>(info->reachability()), cellular);
    };
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, context, tell);
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, context, tell);
    tell();
    return context;
}

void stopWatching(void* watch)
{
    delete static_cast<QObject*>(watch);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void* quillmere_network_calls()
{
    static const qtbackend::NetworkCalls calls = [] {
        qtbackend::NetworkCalls c;
        c.startWatching = &startWatching;
        c.stopWatching = &stopWatching;
        return c;
    }();
    return &calls;
}
