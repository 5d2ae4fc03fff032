#pragma once

#include "ApiRequest.h"
#include "PhoneProof.h"

// Operations of the server module "upload": picture uploads and their removal. Every
// "type" is the upload type of the picture.
class ApiUpload {
public:
    ApiUpload() = delete;

    static void getImageUrl(std::int32_t type, const ApiData& imageData, ApiUploadCallback callback);
    // The same upload while registering: the phone's proof pair in place of the session pair.
    static void getImageUrl(
        std::int32_t type, const ApiData& imageData, const PhoneProof& proof, ApiUploadCallback callback);
    static DataSilentLoaderPtr delImageUrl(const ApiText& url, ApiCallback callback);
    static void replaceImageUrl(
        std::int32_t type, const ApiText& oldImgUrl, const ApiData& imageData, ApiUploadCallback callback);
    static void addImage(
        const ApiData& imageData, std::int32_t relatedType, const ApiText& relatedId, ApiUploadCallback callback);
    static DataSilentLoaderPtr delImage(
        const ApiText& imageId, std::int32_t relatedType, const ApiText& relatedId, ApiCallback callback);
    static void replaceImage(const ApiText& imageId, const ApiData& imageData, std::int32_t relatedType,
        const ApiText& relatedId, ApiUploadCallback callback);
};
