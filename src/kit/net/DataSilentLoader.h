#pragma once

#include "DataCenter.h"
#include "LiveObjectCount.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The request nearly every API operation makes: a DataCenter with a
// completion instead of a delegate.
//
//   DataSilentLoader::postURL("recipe/saveRecipeMsg", form->toUriData(),
//       [weakPage](const DataSilentLoaderPtr& loader, const DataResultPtr& result) { ... });
//
// The completion runs once on the main run loop with the loader and the reply
// envelope, unless the loader was stopped or the reply was the relogin signal.
// The loader keeps itself alive until then, so the caller may drop it.
class DataSilentLoader : public DataCenterDelegate, public std::enable_shared_from_this<DataSilentLoader> {
public:
    using Callback = std::function<void(const std::shared_ptr<DataSilentLoader>& loader, const DataResultPtr& result)>;

    // POST with a body, GET without.
    static std::shared_ptr<DataSilentLoader> postURL(
        const std::string& url, std::optional<std::string> postData, Callback callbackFunc = {});
    static std::shared_ptr<DataSilentLoader> getURL(const std::string& url, Callback callbackFunc = {})
    {
        return postURL(url, std::nullopt, std::move(callbackFunc));
    }

    DataSilentLoader() = default;
    ~DataSilentLoader() override;

    const Callback& afterSubmitCallBack() const { return afterSubmitCallBack_; }
    void setAfterSubmitCallBack(Callback callback) { afterSubmitCallBack_ = std::move(callback); }
    const std::shared_ptr<DataCenter>& dataLoader() const { return dataLoader_; }

    // Drops the completion, stops the request and gives up the hold on itself.
    void stopLoading();

    void onReceived(DataCenter& dataCenter, const DataResultPtr& result) override;
    void onReloginSignal(DataCenter& dataCenter) override { stopLoading(); }

private:
    bool has_released_ = false;
    Callback afterSubmitCallBack_;
    std::shared_ptr<DataCenter> dataLoader_;
    LiveObjectCount live_ { "DataSilentLoader" };
};

using DataSilentLoaderPtr = std::shared_ptr<DataSilentLoader>;
