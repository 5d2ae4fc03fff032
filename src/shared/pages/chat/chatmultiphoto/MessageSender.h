#pragma once

#include "shared/api/ApiRequest.h"

#include <string>

class BaseViewController;

// Sends a text with pictures to chosen users, or into a group's
// conversation when nobody is chosen: the one way the send pages and the
// mass text reach "sns/sendMsgToUser" and "sns/sendMsg".
namespace MessageSender {

struct Recipients {
    // The chosen users' ids joined with ","; empty sends into the group.
    std::string userIds;
    std::string groupId;
};

// "sns/sendMsgToUser" with the ids when there are any (the addresses only
// when there are pictures), else "sns/sendMsg" into the group as a text
// message with no cursor, filters or seconds.
DataSilentLoaderPtr send(
    const Recipients& to, const std::string& content, const std::string& imgUrls, ApiCallback callback);

// A send page's round: the spinner "发送中...", the answer's message as a
// tip, and on success `notify` posted by the page with {"groupId"} and the
// page closed. A failure keeps the page with what it holds.
void sendFromPage(BaseViewController& page, const char* notify, const Recipients& to, const std::string& content,
    const std::string& imgUrls);

} // namespace MessageSender
