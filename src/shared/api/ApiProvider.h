/*
 * Declares stateless static calls that start a request and deliver the reply to the receiver
 * passed in.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "provider": a course's teachers, children and relatives.
class ApiProvider {
public:
    ApiProvider() = delete;

    // ApiDelegate is a weak pointer, so the caller has to keep the list delegate alive itself.
    static DataCenterPtr getOtherCourseList(const ApiText& courseId, ApiDelegate delegate);
    static DataCenterPtr getTeacherList(const ApiText& courseId, ApiDelegate delegate);
    static DataCenterPtr getTeacherInfo(const ApiText& teacherId, ApiDelegate delegate);
    static DataSilentLoaderPtr createTeacherInfo(const DataItemPtr& item, ApiCallback callback);
    static DataCenterPtr getChildrenList(const ApiText& courseId, ApiDelegate delegate);
    static DataCenterPtr getChildrenInfo(const ApiText& childId, const ApiText& courseId, ApiDelegate delegate);
    static DataSilentLoaderPtr importChildren(const ApiText& studentId, const ApiText& courseId, ApiCallback callback);
    static DataCenterPtr getRelativeList(const ApiText& courseId, ApiDelegate delegate);
    // Takes the "image" field out of item; the photo goes only through imageData, and null data
    // sends no photo part. No request handle is returned; the callback receives it.
    static void createChildrenInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback);
    static void saveChildrenInfo(const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback);
    static DataCenterPtr getRelativeInfo(const ApiText& relativeId, ApiDelegate delegate);
    static DataSilentLoaderPtr createRelativeInfo(const DataItemPtr& item, ApiCallback callback);

private:
    // The path is the only thing in which the two public calls differ.
    static void uploadChildInfo(
        const char* path, const DataItemPtr& item, const ApiData& imageData, ApiUploadCallback callback);
};
