/*
 * Declares the friend and group requests as static functions. Those taking a delegate return a
 * DataCenterPtr and those taking a callback a DataSilentLoaderPtr; the friend list is offered in
 * both forms, under two names.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "group": friends, group chats and their members.
class ApiGroup {
public:
    ApiGroup() = delete;

    static DataCenterPtr getRelative(ApiDelegate delegate);
    static DataCenterPtr getFriendList(ApiDelegate delegate);
    // Differs from getFriendList in how the result is delivered, not in what is asked for.
    static DataSilentLoaderPtr getFriendListOther(ApiCallback callback);
    static DataCenterPtr getMyGroupList(ApiDelegate delegate);
    static DataCenterPtr getFriendInfo(const ApiText& friendId, ApiDelegate delegate);
    // Pass true for isAdd to add and false for the opposite change.
    static DataSilentLoaderPtr changeRelativeGroupStatus(const ApiText& friendId, bool isAdd, ApiCallback callback);
    static DataSilentLoaderPtr updateFriendInfo(const ApiText& friendId, const ApiText& remark, ApiCallback callback);
    static DataSilentLoaderPtr addFriend(
        const ApiText& nickName, const ApiText& phone, const ApiText& friendUserId, ApiCallback callback);
    static DataSilentLoaderPtr getGroupUserList(const ApiText& groupId, ApiCallback callback);
    // Renames the group itself, whereas updateGroupUser sends a nickname within it.
    static DataSilentLoaderPtr updateGroup(const ApiText& groupId, const ApiText& groupName, ApiCallback callback);
    static DataSilentLoaderPtr updateGroupUser(const ApiText& groupId, const ApiText& nickName, ApiCallback callback);
    static DataSilentLoaderPtr deleteUser(const ApiText& groupId, const ApiText& groupUserId, ApiCallback callback);
    static DataSilentLoaderPtr addUser(const ApiText& groupId, const ApiText& groupUserId, ApiCallback callback);
    // Takes the members as one ApiText, which is sent unchanged, so the caller must put it into
    // the form the server expects.
    static DataSilentLoaderPtr createGroup(const ApiText& groupUserId, ApiCallback callback);
};
