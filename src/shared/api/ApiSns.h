/*
 * Declares stateless calls for the conversation lists, the messages of one chat and sending to a
 * group or to users; the caller brings the message ids and filters each time.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "sns": conversations, chat history, sending messages.
class ApiSns {
public:
    ApiSns() = delete;

    static DataCenterPtr getMsgHome(std::int32_t groupType, double lat, double lng, ApiDelegate delegate);
    // chatId is a group id when isGroup is true and a user id otherwise.
    static DataSilentLoaderPtr getMsgList(const ApiText& chatId, const ApiText& firstId, bool isGroup,
        bool onlySeeTeacher, const ApiText& seeUserId, ApiCallback callback);
    static DataSilentLoaderPtr getNewMsg(const ApiText& groupId, const ApiText& lastId, bool onlySeeTeacher,
        const ApiText& seeUserId, ApiCallback callback);
    static DataSilentLoaderPtr sendMsg(const ApiText& groupId, const ApiText& lastId, bool onlySeeTeacher,
        const ApiText& seeUserId, const ApiText& content, const ApiText& imgUrls, std::int32_t contentType,
        const ApiText& seconds, ApiCallback callback);
    static DataSilentLoaderPtr getMass(const ApiText& groupId, ApiCallback callback);
    // ids is one text, passed on without being split or checked.
    static DataSilentLoaderPtr sendMsgToUser(
        const ApiText& ids, const ApiText& content, const ApiText& imgUrls, ApiCallback callback);
    static DataCenterPtr getChatGroupsMsg(ApiDelegate delegate);
};
