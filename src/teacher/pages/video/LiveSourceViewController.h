#pragma once

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace media {
class LivePublisher;
}
namespace os {
class Timer;
}
namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// The page a teacher streams one live broadcast from: the camera's picture,
// a state line, the start/stop button, the broadcast's times and title.
// The network is checked every second; leaving asks first, deletes the
// broadcast on the server and ends the stream.
class LiveSourceViewController : public BaseViewController {
public:
    static std::shared_ptr<LiveSourceViewController> openLiveSourceViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& detail);
    ~LiveSourceViewController() override;

    void closeViewController(bool animated = true) override;

    // The publisher's state report (any thread).
    void rtmpSessionStateChanged(int state);
    void onButton();
    void checkNetwork();
    void closeLive();

    const DataItemPtr& detail() const { return detail_; }
    int state() const { return state_.load(); }
    bool canEndSession() const { return canEndSession_; }
    bool pageExisting() const { return pageExisting_.load(); }
    const std::shared_ptr<media::LivePublisher>& publisher() const { return session_; }
    const std::shared_ptr<ui::Label>& stateTips() const { return stateTips_; }
    const std::shared_ptr<ui::Button>& btnConnect() const { return btnConnect_; }

protected:
    void viewDidLoad() override;

private:
    void setup();
    void processStatusChanged();
    void notifacation(const os::Notification& notification);

    DataItemPtr detail_;
    std::string liveListTitle_;
    std::string startTime_;
    std::string endTime_;
    std::string pushUrl_;
    std::string pushKey_;
    std::shared_ptr<media::LivePublisher> session_;
    // Written by the publisher's thread, read on the main thread.
    std::atomic<int> state_ { 0 };
    bool canEndSession_ = false;
    std::atomic<bool> pageExisting_ { false };
    // The user's own brightness, from before the first start of a stream.
    std::optional<double> brightnessBefore_;
    std::shared_ptr<os::Timer> timer_;
    std::shared_ptr<ui::View> preview_;
    std::shared_ptr<ui::Label> stateTips_;
    std::shared_ptr<ui::Label> tips_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::Label> liveTitle_;
    std::shared_ptr<ui::Button> btnConnect_;
    std::vector<os::NotificationCenter::Token> publisherObservers_;
};
