#include "ApiGroup.h"

using namespace api;

DataCenterPtr ApiGroup::getRelative(ApiDelegate delegate)
{
    return ApiRequest::list("group/getRelative", { pair }, std::move(delegate));
}

DataCenterPtr ApiGroup::getFriendList(ApiDelegate delegate)
{
    return ApiRequest::list("group/getFriendList", { pair }, std::move(delegate));
}

DataSilentLoaderPtr ApiGroup::getFriendListOther(ApiCallback callback)
{
    return ApiRequest::post("group/getFriendList", { pair }, std::move(callback));
}

DataCenterPtr ApiGroup::getMyGroupList(ApiDelegate delegate)
{
    return ApiRequest::list("group/getMyGroupList", { pair }, std::move(delegate));
}

DataCenterPtr ApiGroup::getFriendInfo(const ApiText& friendId, ApiDelegate delegate)
{
    return ApiRequest::list("group/getFriendInfo", { pair, { "id", friendId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiGroup::changeRelativeGroupStatus(const ApiText& friendId, bool isAdd, ApiCallback callback)
{
    return ApiRequest::post("group/changeRelativeGroupStatus",
        { { "isAdd", flagText(isAdd) }, { "id", friendId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::updateFriendInfo(const ApiText& friendId, const ApiText& remark, ApiCallback callback)
{
    return ApiRequest::post(
        "group/updateFriendInfo", { { "remark", remark }, { "id", friendId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::addFriend(
    const ApiText& nickName, const ApiText& phone, const ApiText& friendUserId, ApiCallback callback)
{
    return ApiRequest::post("group/addFriend",
        { { "phone", phone }, { "nickName", nickName }, { "friendUserId", friendUserId }, reversedPair },
        std::move(callback));
}

DataSilentLoaderPtr ApiGroup::getGroupUserList(const ApiText& groupId, ApiCallback callback)
{
    return ApiRequest::post("group/getGroupUserList", { pair, { "id", groupId } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::updateGroup(const ApiText& groupId, const ApiText& groupName, ApiCallback callback)
{
    return ApiRequest::post(
        "group/updateGroup", { pair, { "id", groupId }, { "name", groupName } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::updateGroupUser(const ApiText& groupId, const ApiText& nickName, ApiCallback callback)
{
    return ApiRequest::post(
        "group/updateGroupUser", { pair, { "id", groupId }, { "nickName", nickName } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::deleteUser(const ApiText& groupId, const ApiText& groupUserId, ApiCallback callback)
{
    return ApiRequest::post(
        "group/deleteUser", { pair, { "id", groupId }, { "groupUserId", groupUserId } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::addUser(const ApiText& groupId, const ApiText& groupUserId, ApiCallback callback)
{
    return ApiRequest::post(
        "group/addUser", { pair, { "id", groupId }, { "groupUserId", groupUserId } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::createGroup(const ApiText& groupUserId, ApiCallback callback)
{
    return ApiRequest::post("group/createGroup", { pair, { "groupUserId", groupUserId } }, std::move(callback));
}
