#pragma once

#include <functional>
#include <memory>

class SendMessageViewController;

// The "发送" of the two feedback writing pages: once the grid delivered the
// addresses, the post goes out with the typed text and the page's post
// type; success announces `successNotify` and closes the page, a failure
// keeps the page and its addresses for another try.
namespace FeedbackSender {

void onRightBar(SendMessageViewController& page, const char* successNotify, const std::function<void(bool)>& setSending,
    bool urlsMatchMedia);

} // namespace FeedbackSender
