/*
 * Declares the comment requests as static functions; those that take a delegate return a
 * DataCenterPtr, those that take a callback a DataSilentLoaderPtr.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "comment"; "type" is the related-content type.
class ApiComment {
public:
    ApiComment() = delete;

    static DataCenterPtr getCommentList(
        std::int32_t type, const ApiText& relatedId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataSilentLoaderPtr deleteComment(
        std::int32_t type, const ApiText& relatedId, const ApiText& commentId, ApiCallback callback);
    // The record must already hold the comment's own fields, since no type, content or related id
    // is passed beside it.
    static DataSilentLoaderPtr addComment(const DataItemPtr& item, ApiCallback callback);
    static DataSilentLoaderPtr addComment(
        const ApiText& relatedId, std::int32_t type, const ApiText& content, ApiCallback callback);
    // The stars keep their argument order: 5, 4, 3 is sent as star1 5, star2 4 and star3 3.
    static DataSilentLoaderPtr addCoursewareComment(const ApiText& relatedId, std::int32_t type, const ApiText& content,
        std::int32_t star1, std::int32_t star2, std::int32_t star3, ApiCallback callback);
};
