#include "FeedbackPhotosViewController.h"

#include "FeedbackSender.h"

#include "platform/os/WeakSelf.h"

void FeedbackPhotosViewController::viewDidLoad()
{
    SendPhotoViewController::viewDidLoad();
    setTitle("我要反馈");
}

void FeedbackPhotosViewController::onRightBar()
{
    FeedbackSender::onRightBar(*this, kSuccessNotify,
        os::bindWeak(this, [](FeedbackPhotosViewController& self, bool on) { self.setSending(on); }), urlsMatchMedia());
}
