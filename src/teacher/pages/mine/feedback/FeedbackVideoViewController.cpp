#include "FeedbackVideoViewController.h"

#include "FeedbackSender.h"

void FeedbackVideoViewController::viewDidLoad()
{
    SendVideoViewController::viewDidLoad();
    setTitle("我要反馈");
}

void FeedbackVideoViewController::onRightBar()
{
    std::weak_ptr<FeedbackVideoViewController> weak
        = std::static_pointer_cast<FeedbackVideoViewController>(sharedController());
    FeedbackSender::onRightBar(
        *this, kSuccessNotify,
        [weak](bool on) {
            if (auto self = weak.lock())
                self->setSending(on);
        },
        urlsMatchMedia());
}
