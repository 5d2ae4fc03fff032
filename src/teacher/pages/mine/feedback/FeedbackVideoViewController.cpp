#include "FeedbackVideoViewController.h"

#include "FeedbackSender.h"

#include "platform/os/WeakSelf.h"

void FeedbackVideoViewController::viewDidLoad()
{
    SendVideoViewController::viewDidLoad();
    setTitle("我要反馈");
}

void FeedbackVideoViewController::onRightBar()
{
    FeedbackSender::onRightBar(*this, kSuccessNotify,
        os::bindWeak(this, [](FeedbackVideoViewController& self, bool on) { self.setSending(on); }), urlsMatchMedia());
}
