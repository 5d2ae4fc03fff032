#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class LittleVideoView;

namespace ui {
class Label;
}

// One short video, full width on a black page, played with sound in a loop;
// the first tap anywhere stops it and closes the page.
class ChatVideoViewController : public BaseViewController {
public:
    static constexpr const char* kHint = "轻触退出";

    static std::shared_ptr<ChatVideoViewController> openChatVideoViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& url);
    std::string className() const override { return "ChatVideoViewController"; }

    const std::string& url() const { return url_; }
    void setUrl(const std::string& url) { url_ = url; }

    void initUI();
    void play();
    void onTouch();

    const std::shared_ptr<LittleVideoView>& player() const { return player_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }

protected:
    void viewDidLoad() override;

private:
    std::string url_;
    std::shared_ptr<LittleVideoView> player_;
    std::shared_ptr<ui::Label> hintLabel_;
};
