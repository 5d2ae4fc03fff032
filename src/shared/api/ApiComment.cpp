/*
 * Builds the parameters for reading, deleting and adding comments and hands them to ApiRequest.
 * Reading goes through list with a delegate, while the writes go through post with a callback. The
 * three ways of adding a comment share one server path and differ only in the fields they send.
 */
#include "ApiComment.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"

using namespace api;

// pagesize comes before pageno here and both are plain integers, so a swap still compiles: the
// arguments 20, 1 ask for page number 1 with a size of 20.
DataCenterPtr ApiComment::getCommentList(
    std::int32_t type, const ApiText& relatedId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::comment::getCommentList,
        { { "type", type }, { "relatedId", relatedId }, { "pageno", pageno }, { "pagesize", pagesize } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiComment::deleteComment(
    std::int32_t type, const ApiText& relatedId, const ApiText& commentId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::comment::deleteComment,
        { { "type", type }, { "id", commentId }, { "relatedId", relatedId }, pair }, std::move(callback));
}

// Sends a copy, so the caller can keep its record for the next comment.
DataSilentLoaderPtr ApiComment::addComment(const DataItemPtr& item, ApiCallback callback)
{
    // item must point to a record, because copy() is called on it at once.
    return ApiRequest::post(ApiPath::comment::addComment, item->copy(), { reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiComment::addComment(
    const ApiText& relatedId, std::int32_t type, const ApiText& content, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::comment::addComment,
        { { "relatedId", relatedId }, { "content", content }, { "type", type }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiComment::addCoursewareComment(const ApiText& relatedId, std::int32_t type,
    const ApiText& content, std::int32_t star1, std::int32_t star2, std::int32_t star3, ApiCallback callback)
{
    // Posts to the same path as a plain comment; the three star fields are what the courseware
    // form adds.
    return ApiRequest::post(ApiPath::comment::addComment,
        { reversedPair, { "relatedId", relatedId }, { "content", content }, { "type", type }, { "star1", star1 },
            { "star2", star2 }, { "star3", star3 } },
        std::move(callback));
}
