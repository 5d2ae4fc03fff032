#pragma once

#include "teacher/pages/classgroup/SendMessage/SendVideoViewController.h"

// "我要反馈" with one recorded short video (post type 2).
class FeedbackVideoViewController : public SendVideoViewController {
public:
    static constexpr const char* kSuccessNotify = "SendFeedbackVideoSuccessNotify";

    std::string className() const override { return "FeedbackVideoViewController"; }
    void onRightBar() override;

protected:
    void viewDidLoad() override;
};
