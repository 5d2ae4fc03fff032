#pragma once

#include "OperationTable.h"

#include <string>

// The pictures of a course, as the upload module reaches them.
namespace CoursePictures {

// Removes the picture "id" from the course a request names by "type" 2 and
// "relatedId" (a course of the caller's institution).
DataResultPtr removeCoursePicture(ApiCall& call, const std::string& id);

} // namespace CoursePictures
