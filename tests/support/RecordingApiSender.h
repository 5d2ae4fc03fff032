#pragma once

#include "shared/api/ApiSender.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Stands in for the transport of the API operations: keeps every request as
// the operation built it and sends nothing. Install it in the test's
// environment with `RecordingApiSender::install()`.
class RecordingApiSender : public ApiSender {
public:
    using Field = std::pair<std::string, std::string>;

    static std::shared_ptr<RecordingApiSender> install();

    DataSilentLoaderPtr load(ApiRequest request) override;
    DataCenterPtr loadList(ApiRequest request) override;
    MultiPartRequestPtr upload(ApiRequest request) override;

    const std::vector<ApiRequest>& sent() const { return sent_; }
    // The requests sent to one path ("user/login"), in order.
    std::vector<ApiRequest> sent(const std::string& path) const;
    void clear() { sent_.clear(); }

    // The keys and texts a request carries: the form's entries in its order,
    // or the upload's parts in order, a data part written "<data:" + its bytes + ">".
    static std::vector<Field> fields(const ApiRequest& request);
    // Delivers a reply to the request's callback, as the loader would.
    static void reply(const ApiRequest& request, const DataResultPtr& result);

private:
    std::vector<ApiRequest> sent_;
};

} // namespace testing_support
