/*
 * Declares the calls that list, read, change, copy and deliver courses; they hold no state and
 * each starts one request.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "recruit": the provider's own courses.
class ApiRecruit {
public:
    ApiRecruit() = delete;

    static DataCenterPtr getCourseList(ApiDelegate delegate);
    static DataSilentLoaderPtr updateCourseTitle(const ApiText& title, const ApiText& courseId, ApiCallback callback);
    static DataSilentLoaderPtr changeCourseStatus(const ApiText& courseId, bool isOpen, ApiCallback callback);
    static DataSilentLoaderPtr copyCourse(const ApiText& courseId, const ApiText& courseTitle, ApiCallback callback);
    // courseId may be nil or empty, for a course that does not exist yet.
    static DataSilentLoaderPtr getCourseInfo(const ApiText& courseId, ApiCallback callback);
    static DataSilentLoaderPtr saveOrUpdateCourse(const DataItemPtr& item, ApiCallback callback);
    static DataSilentLoaderPtr deliverCourse(const ApiText& courseId, ApiCallback callback);
};
