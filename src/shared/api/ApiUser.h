/*
 * Declares static calls that each prepare one request and deliver its outcome through the callback
 * or delegate given last. The return type shows the route: DataSilentLoaderPtr for callback
 * requests, DataCenterPtr for delegate lists and MultiPartRequestPtr for uploads that hand back
 * their request. Two uploads return void, so their callers get nothing to hold. Calls taking a
 * DataItemPtr may edit that object, so a caller that needs its original entries should pass a
 * copy.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "user": sign-in and sign-out, SMS and picture codes,
// registration and passwords, profile and personal data, identity verification, the
// provider advert and feedback.
class ApiUser {
public:
    // Deleted because the class has only static members and holds no state.
    ApiUser() = delete;

    static DataSilentLoaderPtr login(const ApiText& phone, const ApiText& password, ApiCallback callback);
    static DataSilentLoaderPtr logout(ApiCallback callback);
    static DataSilentLoaderPtr sendRegisterCode(const ApiText& phone, ApiCallback callback);
    static DataSilentLoaderPtr validateCode(const ApiText& phone, const ApiText& code, ApiCallback callback);
    // Needs userId and userToken from the caller; they are not read from the session.
    static DataSilentLoaderPtr savePassword(const ApiText& phone, const ApiText& userId, const ApiText& userToken,
        const ApiText& password, ApiCallback callback);
    static DataSilentLoaderPtr getValidateImg(ApiCallback callback);
    static DataSilentLoaderPtr validateImgCode(
        const ApiText& phone, const ApiText& code, const ApiText& verify, ApiCallback callback);
    static DataSilentLoaderPtr sendCode(const ApiText& phone, ApiCallback callback);
    static DataSilentLoaderPtr resetPassword(const ApiText& phone, const ApiText& userId, const ApiText& userToken,
        const ApiText& password, ApiCallback callback);
    // The order is old password, then new one; both have the same type, so the compiler cannot
    // catch a swap.
    static DataSilentLoaderPtr changePassword(
        const ApiText& oldPassword, const ApiText& password, ApiCallback callback);
    static DataSilentLoaderPtr getUserInfo(ApiCallback callback);
    // Removes "image" from item; the picture must come in through imageData.
    static void updateUserInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback);
    // The type decides under which key urls is sent: 1 means "urls", anything else "videoUrl".
    static DataSilentLoaderPtr addFeedback(
        const ApiText& content, const ApiText& contact, std::int32_t type, const ApiText& urls, ApiCallback callback);
    // Edits postItem: "image" is removed and "verifyType" is set.
    static MultiPartRequestPtr saveUserIdentityInfo(
        std::int32_t verifyType, const DataItemPtr& postItem, const ApiData& imageData, ApiUploadCallback callback);
    // Here "organImg" and "busImg" are removed from postItem and "verifyType" is set, so both
    // pictures must be passed as data.
    static MultiPartRequestPtr saveUserIdentityInfo(std::int32_t verifyType, const DataItemPtr& postItem,
        const ApiData& organImg, const ApiData& busImg, ApiUploadCallback callback);
    static DataCenterPtr getUserInfoStatus(ApiDelegate delegate);
    static DataCenterPtr getUserIdentityStatus(ApiDelegate delegate);
    static DataCenterPtr getUserIdentityInfo(std::int32_t verifyType, ApiDelegate delegate);
    static DataCenterPtr getOrganAdInfo(ApiDelegate delegate);
    // Removes "images" from item and then sends the item itself as the record.
    static DataSilentLoaderPtr saveOrganAdInfo(const DataItemPtr& item, ApiCallback callback);
    static MultiPartRequestPtr addImage(const ApiData& imageData, ApiUploadCallback callback);
    static MultiPartRequestPtr replaceImage(
        const ApiText& imageId, const ApiData& imageData, ApiUploadCallback callback);
    static DataSilentLoaderPtr delImage(const ApiText& imageId, ApiCallback callback);
    static DataSilentLoaderPtr registerUserInfo(const DataItemPtr& item, ApiCallback callback);
    static DataSilentLoaderPtr accessUserInfo(ApiCallback callback);
    // Passing businessImgUrl without headImgUrl sends neither picture, though the texts of item
    // still go out.
    static void modifyUserInfo(
        const DataItemPtr& item, const ApiData& headImgUrl, const ApiData& businessImgUrl, ApiUploadCallback callback);
    static DataSilentLoaderPtr registerAccountForHome(
        const ApiText& phone, const ApiText& password, const ApiText& code, ApiCallback callback);
    static DataSilentLoaderPtr changePasswordForHome(
        const ApiText& phone, const ApiText& password, const ApiText& code, ApiCallback callback);
    static DataCenterPtr getFeedbackList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataCenterPtr getMyFeedbackList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataSilentLoaderPtr getFeedbackInfo(const ApiText& feedbackId, ApiCallback callback);
    static DataCenterPtr getNewFeedbackPushList(ApiDelegate delegate);
    static DataSilentLoaderPtr deleteFeedback(const ApiText& feedbackId, ApiCallback callback);
};
