#include "QtNetworkReachability.h"

#include "platform/media/MediaModule.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/qt/network/NetworkCalls.h"

namespace qtbackend {

const NetworkCalls* NetworkCalls::load(std::string* error)
{
    return static_cast<const NetworkCalls*>(media::MediaModule::calls("network", sizeof(NetworkCalls), error));
}

struct QtNetworkReachability::Impl {
    const NetworkCalls* calls = nullptr;
    void* watch = nullptr;
};

QtNetworkReachability::QtNetworkReachability()
    : impl_(std::make_unique<Impl>())
{
}

QtNetworkReachability::~QtNetworkReachability()
{
    if (impl_->watch)
        impl_->calls->stopWatching(impl_->watch);
}

os::Reachability::Status QtNetworkReachability::statusFor(Link link, bool cellular)
{
    if (link == Link::Disconnected)
        return os::Reachability::Status::NotReachable;
    return cellular ? os::Reachability::Status::ViaWWAN : os::Reachability::Status::ViaWiFi;
}

void QtNetworkReachability::start(std::function<void(os::Reachability::Status)> report)
{
    std::string error;
    impl_->calls = NetworkCalls::load(&error);
    if (!impl_->calls) {
        os::Environment::current().log().info("network: " + error + "; counted as Wi-Fi");
        report(os::Reachability::Status::ViaWiFi);
        return;
    }
    impl_->watch = impl_->calls->startWatching(
        [report](int link, bool cellular) { report(statusFor(static_cast<Link>(link), cellular)); });
    hasBackend_ = impl_->watch != nullptr;
    if (!hasBackend_) {
        os::Environment::current().log().info("network: no network information on this machine; counted as Wi-Fi");
        report(os::Reachability::Status::ViaWiFi);
    }
}

} // namespace qtbackend
