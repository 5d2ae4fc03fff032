/*
 * Adds, replaces and deletes images. Calls with image bytes go through ApiRequest::upload as
 * multipart, with the image as the first entry and an upload callback; the deletions carry no data
 * and are plain form posts. Some calls name an existing image by its url, while the others work
 * with the type and id of a related object.
 */
#include "ApiUpload.h"

#include "ApiPaths.h"

using namespace api;

void ApiUpload::getImageUrl(std::int32_t type, const ApiData& imageData, ApiUploadCallback callback)
{
    ApiRequest::upload(ApiPath::upload::getImageUrl, ApiRequest::Address::Full,
        { data("image", imageData), { "type", type }, pair }, std::move(callback));
}

void ApiUpload::getImageUrl(
    std::int32_t type, const ApiData& imageData, const PhoneProof& proof, ApiUploadCallback callback)
{
    // Sends the proof's userId and userToken under the keys the session pair would use, so pair
    // must not be added as well: parts are appended, and both would go out.
    ApiRequest::upload(ApiPath::upload::getImageUrl, ApiRequest::Address::Full,
        { data("image", imageData), { "type", type }, { "userId", proof.userId }, { "userToken", proof.userToken } },
        std::move(callback));
}

DataSilentLoaderPtr ApiUpload::delImageUrl(const ApiText& url, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::upload::delImageUrl, { { "url", url }, pair }, std::move(callback));
}

void ApiUpload::replaceImageUrl(
    std::int32_t type, const ApiText& oldImgUrl, const ApiData& imageData, ApiUploadCallback callback)
{
    // The "url" entry names the old image, "image" holds the new one.
    ApiRequest::upload(ApiPath::upload::replaceImageUrl, ApiRequest::Address::Full,
        { data("image", imageData), { "type", type }, { "url", oldImgUrl }, pair }, std::move(callback));
}

void ApiUpload::addImage(
    const ApiData& imageData, std::int32_t relatedType, const ApiText& relatedId, ApiUploadCallback callback)
{
    ApiRequest::upload(ApiPath::upload::addImage, ApiRequest::Address::Full,
        { data("image", imageData), { "type", relatedType }, { "relatedId", relatedId }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiUpload::delImage(
    const ApiText& imageId, std::int32_t relatedType, const ApiText& relatedId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::upload::delImage,
        { { "id", imageId }, { "type", relatedType }, { "relatedId", relatedId }, pair }, std::move(callback));
}

void ApiUpload::replaceImage(const ApiText& imageId, const ApiData& imageData, std::int32_t relatedType,
    const ApiText& relatedId, ApiUploadCallback callback)
{
    // imageId goes as "id" and the related object as "relatedId"; a nil text makes no part.
    ApiRequest::upload(ApiPath::upload::replaceImage, ApiRequest::Address::Full,
        { data("image", imageData), { "id", imageId }, { "type", relatedType }, { "relatedId", relatedId }, pair },
        std::move(callback));
}
