/*
 * Looks up courses by id and decides whether the caller's institution owns them, by comparing the
 * "providerId" of the course with that of the account.
 */
#include "CourseRecords.h"

#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

namespace CourseRecords {

std::string providerIdOf(const ApiCall& call)
{
    return call.user ? call.school.institutionOf(*call.user) : std::string();
}

DataItemPtr courseById(ApiCall& call, const std::string& id)
{
    if (id.empty())
        return nullptr;
    // A linear search in which the first match wins, so ids have to be unique.
    auto courses = call.school.collection(kCourses);
    for (std::size_t i = 0; i < courses->size(); ++i) {
        auto course = courses->getItem(i);
        if (course && course->getString("id") == id)
            return course;
    }
    return nullptr;
}

DataItemPtr ownCourse(ApiCall& call, const std::string& id)
{
    const std::string providerId = providerIdOf(call);
    auto course = courseById(call, id);
    // The empty check keeps an account without an institution from matching a course whose
    // "providerId" is empty.
    if (!course || providerId.empty() || course->getString("providerId") != providerId)
        return nullptr;
    return course;
}

std::string priceText(const DataItem& course)
{
    std::string price = course.getString("price");
    return price.empty() ? std::string() : "¥" + price;
}

} // namespace CourseRecords
