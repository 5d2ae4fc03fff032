#pragma once

#include "RecordingApiSender.h"

#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "platform/os/Environment.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A recording sender whose list requests stay open until the test answers
// them, so a list's section is loading in between, as with a real service.
class ListReplySender : public RecordingApiSender {
public:
    static std::shared_ptr<ListReplySender> install()
    {
        auto sender = std::make_shared<ListReplySender>();
        os::Environment::current().setSingleton<ApiSender>(sender);
        return sender;
    }

    DataCenterPtr loadList(ApiRequest request) override
    {
        RecordingApiSender::loadList(std::move(request));
        auto center = std::make_shared<DataCenter>();
        centers_.push_back(center);
        return center;
    }

    // The requests sent to `path`, in order.
    std::vector<ApiRequest> sentTo(const std::string& path) const
    {
        std::vector<ApiRequest> out;
        for (const auto& request : sent()) {
            if (request.path == path)
                out.push_back(request);
        }
        return out;
    }

    // The text a request sends under `key`, "<none>" when it sends no such key.
    static std::string field(const ApiRequest& request, const std::string& key)
    {
        for (const auto& [name, value] : fields(request)) {
            if (name == key)
                return value;
        }
        return "<none>";
    }

    // Answers the latest open list request (false when none is open).
    bool replyLatest(const DataResultPtr& result)
    {
        while (!centers_.empty()) {
            auto center = centers_.back();
            centers_.pop_back();
            if (auto delegate = center->delegate().lock()) {
                delegate->onReceived(*center, result);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<DataCenterPtr> centers_;
};

} // namespace testing_support
