#pragma once

#include "teacher/pages/classgroup/SendMessage/SendPhotoViewController.h"

// "我要反馈" with up to nine pictures (post type 1).
class FeedbackPhotosViewController : public SendPhotoViewController {
public:
    static constexpr const char* kSuccessNotify = "SendFeedbackPhotosSuccessNotify";

    std::string className() const override { return "FeedbackPhotosViewController"; }
    void onRightBar() override;

protected:
    void viewDidLoad() override;
};
