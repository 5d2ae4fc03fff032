/*
 * Builds the requests for friends, relatives, group chats and group members. Most reads go through
 * list with a delegate, and the changes go through post with a callback. Friend changes send
 * reversedPair, while reads and group changes send pair. The id of the friend or group being acted
 * on is sent as "id", so the path alone tells the server which kind it is.
 */
#include "ApiGroup.h"

#include "ApiPaths.h"

using namespace api;

DataCenterPtr ApiGroup::getRelative(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::group::getRelative, { pair }, std::move(delegate));
}

DataCenterPtr ApiGroup::getFriendList(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::group::getFriendList, { pair }, std::move(delegate));
}

// Posts to the same path as getFriendList with the same parameter, for callers that want a
// callback in place of a delegate.
DataSilentLoaderPtr ApiGroup::getFriendListOther(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::group::getFriendList, { pair }, std::move(callback));
}

DataCenterPtr ApiGroup::getMyGroupList(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::group::getMyGroupList, { pair }, std::move(delegate));
}

// Goes through list even though it concerns one friend, so the result arrives through a delegate.
DataCenterPtr ApiGroup::getFriendInfo(const ApiText& friendId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::group::getFriendInfo, { pair, { "id", friendId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiGroup::changeRelativeGroupStatus(const ApiText& friendId, bool isAdd, ApiCallback callback)
{
    // One path serves both directions: flagText turns the bool into the text sent as "isAdd", so
    // true and false differ only in that field.
    return ApiRequest::post(ApiPath::group::changeRelativeGroupStatus,
        { { "isAdd", flagText(isAdd) }, { "id", friendId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::updateFriendInfo(const ApiText& friendId, const ApiText& remark, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::group::updateFriendInfo,
        { { "remark", remark }, { "id", friendId }, reversedPair }, std::move(callback));
}

// Takes both a phone and a user id and sends both; only the phone is converted, by phoneNumber.
DataSilentLoaderPtr ApiGroup::addFriend(
    const ApiText& nickName, const ApiText& phone, const ApiText& friendUserId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::group::addFriend,
        { { "phone", phoneNumber(phone) }, { "nickName", nickName }, { "friendUserId", friendUserId }, reversedPair },
        std::move(callback));
}

DataSilentLoaderPtr ApiGroup::getGroupUserList(const ApiText& groupId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::group::getGroupUserList, { pair, { "id", groupId } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::updateGroup(const ApiText& groupId, const ApiText& groupName, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::group::updateGroup, { pair, { "id", groupId }, { "name", groupName } }, std::move(callback));
}

// No member id is sent, so the caller cannot choose whose nickname in the group changes; the
// request identifies a user only through the session pair.
DataSilentLoaderPtr ApiGroup::updateGroupUser(const ApiText& groupId, const ApiText& nickName, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::group::updateGroupUser, { pair, { "id", groupId }, { "nickName", nickName } }, std::move(callback));
}

// groupId comes first and groupUserId second, both ApiText. addUser has the same signature and
// fields, so only the path decides between removing and adding.
DataSilentLoaderPtr ApiGroup::deleteUser(const ApiText& groupId, const ApiText& groupUserId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::group::deleteUser, { pair, { "id", groupId }, { "groupUserId", groupUserId } }, std::move(callback));
}

DataSilentLoaderPtr ApiGroup::addUser(const ApiText& groupId, const ApiText& groupUserId, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::group::addUser, { pair, { "id", groupId }, { "groupUserId", groupUserId } }, std::move(callback));
}

// Sends no group name; a name goes through updateGroup, which needs the id of an existing group.
DataSilentLoaderPtr ApiGroup::createGroup(const ApiText& groupUserId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::group::createGroup, { pair, { "groupUserId", groupUserId } }, std::move(callback));
}
