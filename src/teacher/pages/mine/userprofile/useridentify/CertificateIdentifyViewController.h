#pragma once

#include "ImageIdentifyView.h"

#include "kit/net/DataCenterDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class DataCenter;

// A verification that needs one certificate photo: loads the stored photo,
// shows it in an ImageIdentifyView and sends a newly picked one for review.
// The teacher certificate and the professional qualification differ only in
// the values their subclasses answer.
class CertificateIdentifyViewController : public BaseViewController,
                                          public EventLoadingViewDelegate,
                                          public DataCenterDelegate,
                                          public ImageIdentifyViewDelegate {
public:
    ~CertificateIdentifyViewController() override;

    virtual std::int32_t verifyType() const = 0;
    virtual std::string pageTitle() const = 0;
    virtual std::string photoKey() const = 0;
    virtual std::string headerTips() const = 0;
    virtual std::string savedNotify() const = 0;

    // Loads the stored photo of this kind.
    void loadIdentifyData();
    void onReceived(DataCenter& dataCenter, const DataResultPtr& result) override;
    void reloadByEventLoadingView(EventLoadingView& view) override;
    void onImageIdentifyView(ImageIdentifyView& view, const DataBytes& imageData) override;

    const std::shared_ptr<ImageIdentifyView>& identifyView() const { return identifyView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ImageIdentifyView> identifyView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<DataCenter> loader_;
};
