#include "ServiceGeocoder.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiRequest.h"

ServiceGeocoder::~ServiceGeocoder()
{
    if (loader_)
        loader_->stopLoading();
}

bool ServiceGeocoder::reverseGeoCode(const services::MapCoordinate& coordinate)
{
    if (loader_)
        loader_->stopLoading();
    loader_ = ApiRequest::post(kPath, { { "lat", coordinate.latitude }, { "lng", coordinate.longitude } },
        os::bindWeak(this, [coordinate](ServiceGeocoder& self, const auto&, const DataResultPtr& reply) {
            self.loader_.reset();
            services::ReverseGeoCodeResult result;
            int errorCode = 0;
            if (reply->hasError()) {
                errorCode = reply->statusCode() ? reply->statusCode() : 1;
            } else if (auto detail = reply->detailinfo()) {
                result.address = detail->getString("address");
                result.location = { detail->getDouble("lat"), detail->getDouble("lng") };
            }
            if (auto delegate = self.delegate())
                delegate->onGetReverseGeoCodeResult(self, result, errorCode);
        }));
    return true;
}

void ServiceGeocoder::install()
{
    services::Geocoder::setFactory([] { return std::make_shared<ServiceGeocoder>(); });
}
