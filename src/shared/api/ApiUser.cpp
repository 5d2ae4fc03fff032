/*
 * Builds the requests of the user module: each method pairs a path with its fields and hands them,
 * with the moved callback or delegate, to ApiRequest. Callback calls go through post, or get for
 * the validation picture, delegate calls go through list, and pictures go through upload. Calls
 * that rely on the stored session add pair, while sign-in, code and password-setting calls
 * identify the account by phone or by ids passed in. No state is kept here, but some methods edit
 * the caller's DataItem before sending it.
 */
#include "ApiUser.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"

using namespace api;

// The phone passes through phoneNumber before it is sent, as in the other phone calls here, while
// the password is forwarded as received. No pair is added, because this call must work before a
// session exists.
DataSilentLoaderPtr ApiUser::login(const ApiText& phone, const ApiText& password, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::user::login, { { "phone", phoneNumber(phone) }, { "password", password } }, std::move(callback));
}

// Sends only pair. Nothing stored locally is cleared in this method, so a caller must not take its
// return as proof that the local session has ended.
DataSilentLoaderPtr ApiUser::logout(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::logout, { pair }, std::move(callback));
}

DataSilentLoaderPtr ApiUser::sendRegisterCode(const ApiText& phone, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::sendRegisterCode, { { "phone", phoneNumber(phone) } }, std::move(callback));
}

DataSilentLoaderPtr ApiUser::validateCode(const ApiText& phone, const ApiText& code, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::user::validateCode, { { "phone", phoneNumber(phone) }, { "code", code } }, std::move(callback));
}

// The user is named by the userId and userToken arguments instead of pair, so the call does not
// depend on a stored session. The four texts share one type, so a swapped argument still compiles.
DataSilentLoaderPtr ApiUser::savePassword(const ApiText& phone, const ApiText& userId, const ApiText& userToken,
    const ApiText& password, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::savePassword,
        { { "phone", phoneNumber(phone) }, { "password", password }, { "userId", userId }, { "userToken", userToken } },
        std::move(callback));
}

DataSilentLoaderPtr ApiUser::getValidateImg(ApiCallback callback)
{
    return ApiRequest::get(ApiPath::user::getValidateImg, std::move(callback));
}

// Three texts travel together: phone is normalised through phoneNumber, while code and verify go
// out unchanged. Keep code before verify when calling, since both are ApiText.
DataSilentLoaderPtr ApiUser::validateImgCode(
    const ApiText& phone, const ApiText& code, const ApiText& verify, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::validateImgCode,
        { { "phone", phoneNumber(phone) }, { "code", code }, { "verify", verify } }, std::move(callback));
}

DataSilentLoaderPtr ApiUser::sendCode(const ApiText& phone, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::sendCode, { { "phone", phoneNumber(phone) } }, std::move(callback));
}

// Sends the same four fields as savePassword and differs only in the path, so a change to the
// field names of one probably concerns the other as well.
DataSilentLoaderPtr ApiUser::resetPassword(const ApiText& phone, const ApiText& userId, const ApiText& userToken,
    const ApiText& password, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::resetPassword,
        { { "phone", phoneNumber(phone) }, { "password", password }, { "userId", userId }, { "userToken", userToken } },
        std::move(callback));
}

// The old password is the first argument, although the field list names the new one first. Each
// value is bound to its key by name, so the order in the list does not decide which is which.
DataSilentLoaderPtr ApiUser::changePassword(const ApiText& oldPassword, const ApiText& password, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::changePassword,
        { pair, { "password", password }, { "oldPassword", oldPassword } }, std::move(callback));
}

DataSilentLoaderPtr ApiUser::getUserInfo(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::getUserInfo, { pair }, std::move(callback));
}

// Changes the caller's item and dereferences it unchecked, so item must not be null. No request
// handle is returned; the result arrives only through the callback.
void ApiUser::updateUserInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback)
{
    // Must run before textsOf(item) reads the item; otherwise an "image" entry could travel as
    // text beside the data part of the same name.
    item->remove("image");
    ApiRequest::upload(ApiPath::user::updateUserInfo, ApiRequest::Address::Relative,
        { data("image", imageData), pair, textsOf(item) }, std::move(callback));
}

DataSilentLoaderPtr ApiUser::addFeedback(
    const ApiText& content, const ApiText& contact, std::int32_t type, const ApiText& urls, ApiCallback callback)
{
    // The key for urls depends on type: type 1 sends them as "urls", and any other value, for
    // example 2, sends them as "videoUrl". The type itself is sent too, so the receiver can tell
    // which key to read.
    return ApiRequest::post(ApiPath::user::addFeedback,
        { pair, { type == 1 ? "urls" : "videoUrl", urls }, { "content", content }, { "contact", contact },
            { "type", type } },
        std::move(callback));
}

// Unlike updateUserInfo, this adds no pair, so the text fields are just what postItem holds plus
// verifyType. It also uses Address::Full where updateUserInfo uses Address::Relative, and returns
// the request to the caller.
MultiPartRequestPtr ApiUser::saveUserIdentityInfo(
    std::int32_t verifyType, const DataItemPtr& postItem, const ApiData& imageData, ApiUploadCallback callback)
{
    postItem->remove("image");
    // Written into the caller's postItem before textsOf collects it, so the number travels as one
    // of the texts and replaces a verifyType the caller had set. The entry stays in the item after
    // the call.
    postItem->setInt(verifyType, "verifyType");
    return ApiRequest::upload(ApiPath::user::saveUserIdentityInfo, ApiRequest::Address::Full,
        { data("image", imageData), textsOf(postItem) }, std::move(callback));
}

// The overload for two pictures, chosen by the extra ApiData argument. It posts to the same path
// as the single-picture one, and the part names "organImg" and "busImg" tell the pictures apart.
MultiPartRequestPtr ApiUser::saveUserIdentityInfo(std::int32_t verifyType, const DataItemPtr& postItem,
    const ApiData& organImg, const ApiData& busImg, ApiUploadCallback callback)
{
    // Both picture keys are dropped so that neither is repeated as text beside its data part. An
    // "image" entry is not touched here, unlike in the other overload.
    postItem->remove("organImg");
    postItem->remove("busImg");
    postItem->setInt(verifyType, "verifyType");
    return ApiRequest::upload(ApiPath::user::saveUserIdentityInfo, ApiRequest::Address::Full,
        { data("organImg", organImg), data("busImg", busImg), textsOf(postItem) }, std::move(callback));
}

DataCenterPtr ApiUser::getUserInfoStatus(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::user::getUserInfoStatus, { pair }, std::move(delegate));
}

DataCenterPtr ApiUser::getUserIdentityStatus(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::user::getUserIdentityStatus, { pair }, std::move(delegate));
}

// Asks for the record of one verifyType, the same field name that saveUserIdentityInfo writes into
// its item.
DataCenterPtr ApiUser::getUserIdentityInfo(std::int32_t verifyType, ApiDelegate delegate)
{
    return ApiRequest::list(
        ApiPath::user::getUserIdentityInfo, { pair, { "verifyType", verifyType } }, std::move(delegate));
}

DataCenterPtr ApiUser::getOrganAdInfo(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::user::getOrganAdInfo, { pair }, std::move(delegate));
}

// The item itself is the request record, with an empty list of extra fields. No pair is added
// here, so whatever must identify the user has to be in the item already. The "images" entry is
// removed from the caller's object, not from a copy.
DataSilentLoaderPtr ApiUser::saveOrganAdInfo(const DataItemPtr& item, ApiCallback callback)
{
    item->remove("images");
    return ApiRequest::post(ApiPath::user::saveOrganAdInfo, item, {}, std::move(callback));
}

MultiPartRequestPtr ApiUser::addImage(const ApiData& imageData, ApiUploadCallback callback)
{
    return ApiRequest::upload(
        ApiPath::user::addImage, ApiRequest::Address::Full, { pair, data("image", imageData) }, std::move(callback));
}

// The picture to replace is named by "id", the same key delImage uses, and the new data goes under
// "image", as in addImage.
MultiPartRequestPtr ApiUser::replaceImage(const ApiText& imageId, const ApiData& imageData, ApiUploadCallback callback)
{
    return ApiRequest::upload(ApiPath::user::replaceImage, ApiRequest::Address::Full,
        { pair, { "id", imageId }, data("image", imageData) }, std::move(callback));
}

DataSilentLoaderPtr ApiUser::delImage(const ApiText& imageId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::delImage, { pair, { "id", imageId } }, std::move(callback));
}

// Forwards the item as the whole record: nothing is removed, and neither pair nor other fields are
// added.
DataSilentLoaderPtr ApiUser::registerUserInfo(const DataItemPtr& item, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::registerUserInfo, item, {}, std::move(callback));
}

DataSilentLoaderPtr ApiUser::accessUserInfo(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::accessUserInfo, { pair }, std::move(callback));
}

// The pictures go only with a head picture: the licence travels beside it.
void ApiUser::modifyUserInfo(
    const DataItemPtr& item, const ApiData& headImgUrl, const ApiData& businessImgUrl, ApiUploadCallback callback)
{
    // The test on headImgUrl is for presence, not for size, and a missing one turns the business
    // picture into std::nullopt. The item is only read here, not edited as in updateUserInfo.
    ApiRequest::upload(ApiPath::user::modifyUserInfo, ApiRequest::Address::Relative,
        { data("headImgUrl", headImgUrl), data("businessImgUrl", headImgUrl ? businessImgUrl : std::nullopt), pair,
            textsOf(item) },
        std::move(callback));
}

// No pair goes along: the phone, password and code are all that this request sends.
DataSilentLoaderPtr ApiUser::registerAccountForHome(
    const ApiText& phone, const ApiText& password, const ApiText& code, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::registerAccountForHome,
        { { "phone", phoneNumber(phone) }, { "password", password }, { "code", code } }, std::move(callback));
}

// Sends the same three fields as registerAccountForHome, but with pair in front, so this one
// relies on the stored session.
DataSilentLoaderPtr ApiUser::changePasswordForHome(
    const ApiText& phone, const ApiText& password, const ApiText& code, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::changePasswordForHome,
        { pair, { "phone", phoneNumber(phone) }, { "password", password }, { "code", code } }, std::move(callback));
}

// Both paging numbers are forwarded without a range check, so the caller must keep them valid and
// advance pageno itself.
DataCenterPtr ApiUser::getFeedbackList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(
        ApiPath::user::getFeedbackList, { pair, { "pageno", pageno }, { "pagesize", pagesize } }, std::move(delegate));
}

// Takes the same fields and paging rules as getFeedbackList; only the path separates the two
// lists.
DataCenterPtr ApiUser::getMyFeedbackList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::user::getMyFeedbackList, { pair, { "pageno", pageno }, { "pagesize", pagesize } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiUser::getFeedbackInfo(const ApiText& feedbackId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::getFeedbackInfo, { pair, { "id", feedbackId } }, std::move(callback));
}

DataCenterPtr ApiUser::getNewFeedbackPushList(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::user::getNewFeedbackPushList, { pair }, std::move(delegate));
}

// The feedback is named by "id", as in getFeedbackInfo. Nothing is removed from a list already
// loaded, so a caller showing one has to refresh it.
DataSilentLoaderPtr ApiUser::deleteFeedback(const ApiText& feedbackId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::user::deleteFeedback, { pair, { "id", feedbackId } }, std::move(callback));
}
