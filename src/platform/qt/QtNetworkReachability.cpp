#include "QtNetworkReachability.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <QNetworkInformation>
#include <QObject>

namespace qtbackend {

struct QtNetworkReachability::Impl {
    // The connections' context: they end with it.
    QObject context;
};

QtNetworkReachability::QtNetworkReachability()
    : impl_(std::make_unique<Impl>())
{
}

QtNetworkReachability::~QtNetworkReachability() = default;

os::Reachability::Status QtNetworkReachability::statusFor(Link link, bool cellular)
{
    if (link == Link::Disconnected)
        return os::Reachability::Status::NotReachable;
    return cellular ? os::Reachability::Status::ViaWWAN : os::Reachability::Status::ViaWiFi;
}

void QtNetworkReachability::start(std::function<void(os::Reachability::Status)> report)
{
    hasBackend_ = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation* info = hasBackend_ ? QNetworkInformation::instance() : nullptr;
    if (!info) {
        os::Environment::current().log().info("network: no network information on this machine; counted as Wi-Fi");
        report(os::Reachability::Status::ViaWiFi);
        return;
    }
    auto tell = [info, report] {
        const bool cellular = info->supports(QNetworkInformation::Feature::TransportMedium)
            && info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
        report(statusFor(static_cast<Link>(static_cast<int>(info->reachability())), cellular));
    };
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, &impl_->context, tell);
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, &impl_->context, tell);
    tell();
}

} // namespace qtbackend
