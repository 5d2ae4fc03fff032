#include "FeedbackPhotosViewController.h"

#include "FeedbackSender.h"

void FeedbackPhotosViewController::viewDidLoad()
{
    SendPhotoViewController::viewDidLoad();
    setTitle("我要反馈");
}

void FeedbackPhotosViewController::onRightBar()
{
    std::weak_ptr<FeedbackPhotosViewController> weak
        = std::static_pointer_cast<FeedbackPhotosViewController>(sharedController());
    FeedbackSender::onRightBar(
        *this, kSuccessNotify,
        [weak](bool on) {
            if (auto self = weak.lock())
                self->setSending(on);
        },
        urlsMatchMedia());
}
