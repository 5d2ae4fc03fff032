// The course wizard's side of the provider console: the course record a new
// course starts from, the saves of its two form steps, publishing, the
// course's pictures, and the category and business-circle dictionaries.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CoursePictures.h"
#include "CourseRecords.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PngPicture.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Text.h"
#include "shared/api/ApiPaths.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;
using namespace CourseRecords;

constexpr const char* kWizardCategories = "courseCategories";
constexpr const char* kWizardBusinesses = "businessCircles";
// The upload type of a course's pictures.
constexpr const char* kCoursePictureType = "2";
constexpr std::size_t kMaxCoursePictureBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxCoursePictures = 9;
constexpr std::size_t kMaxWizardTitle = 25;
constexpr std::size_t kMaxCourseDesc = 1000;
constexpr std::size_t kMaxCourseRemark = 500;

// The keys each form step saves; the others stay as they are.
const std::vector<std::string> kWizardBasicKeys
    = { "branchName", "businessId", "businessName", "categoryId", "categoryName", "title", "courseDesc" };
const std::vector<std::string> kWizardPlaceKeys
    = { "price", "classHour", "tryAudition", "phone", "type", "addressId", "address", "remark", "lat", "lng" };

DataResultPtr notWizardCourse()
{
    return ApiReply::failure("课程不存在");
}

// A two-level dictionary: "id" must be sent; every group with its entries.
DataResultPtr courseDictionary(ApiCall& call, const char* collection)
{
    if (!call.params->hasKey("id"))
        return ApiReply::failure("缺少参数：id");
    return ApiReply::rows(call.school.collection(collection));
}

bool isCourseNumber(const std::string& text)
{
    if (text.empty())
        return true;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// The caller's course: a new draft of the caller's institution when no id is
// sent, else the institution's own course.
DataResultPtr wizardCourseInfo(ApiCall& call)
{
    const std::string providerId = providerIdOf(call);
    if (providerId.empty())
        return ApiReply::failure("只有机构账号可以管理课程");
    const std::string id = call.param("id");
    if (!id.empty()) {
        auto course = ownCourse(call, id);
        return course ? ApiReply::detail(course) : notWizardCourse();
    }
    auto course = DataItem::create();
    course->setString(call.school.nextId(), "id");
    course->setString(providerId, "providerId");
    course->setString(call.user->getString("userId"), "userId");
    course->setInt(kStatusDraft, "status");
    course->setString(kStatusDraftText, "statusStr");
    course->setString(nowText(), "createDateStr");
    course->setString("", "enroll");
    course->setDataItemArray(DataItemArray::create(), "pic");
    call.school.collection(kCourses)->addObject(course);
    return ApiReply::detail(course);
}

// The fields of one step, checked before any is written.
DataResultPtr checkedWizardStep(ApiCall& call, int fromType)
{
    if (fromType == 1) {
        const std::string title = NSStringMisc::trim(call.param("title"));
        if (title.empty())
            return ApiReply::failure("请输入课程标题");
        if (os::utf16Length(title) > kMaxWizardTitle)
            return ApiReply::failure("课程标题不能超过25个字");
        if (os::utf16Length(call.param("courseDesc")) > kMaxCourseDesc)
            return ApiReply::failure("课程介绍不能超过1000个字");
        return nullptr;
    }
    for (const char* key : { "price", "classHour", "lat", "lng" }) {
        if (!isCourseNumber(call.param(key)))
            return ApiReply::failure(std::string("参数格式错误：") + key);
    }
    const std::string type = call.param("type");
    if (type != "1" && type != "2")
        return ApiReply::failure("请选择上课方式");
    const std::string trial = call.param("tryAudition");
    if (!trial.empty() && trial != "0" && trial != "1")
        return ApiReply::failure("参数格式错误：tryAudition");
    if (NSStringMisc::trim(call.param("phone")).empty())
        return ApiReply::failure("请输入预约电话");
    if (os::utf16Length(call.param("remark")) > kMaxCourseRemark)
        return ApiReply::failure("注意事项不能超过500个字");
    return nullptr;
}

// Saves the keys of one step of the wizard that were sent; keys not sent
// keep their values.
DataResultPtr wizardSaveCourse(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    const std::string from = call.param("fromType");
    if (from != "1" && from != "2")
        return ApiReply::failure(from.empty() ? "缺少参数：fromType" : "参数格式错误：fromType");
    auto course = ownCourse(call, id);
    if (!course)
        return notWizardCourse();
    const int fromType = from == "1" ? 1 : 2;
    if (auto refused = checkedWizardStep(call, fromType))
        return refused;
    for (const auto& key : fromType == 1 ? kWizardBasicKeys : kWizardPlaceKeys) {
        if (call.params->hasKey(key))
            course->setString(key == "title" ? NSStringMisc::trim(call.param(key)) : call.param(key), key);
    }
    return ApiReply::detail(DataItem::fromDictionary({ { "id", id } }), "保存成功");
}

// Publishes a draft; a course needs its pictures, title and place first.
DataResultPtr wizardDeliverCourse(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    auto course = ownCourse(call, id);
    if (!course)
        return notWizardCourse();
    auto pictures = course->getDataItemArray("pic");
    if (!pictures || pictures->size() == 0 || course->getString("title").empty()
        || course->getString("address").empty())
        return ApiReply::failure("请先完善课程信息");
    if (course->getInt("status") == kStatusRunning)
        return ApiReply::success("课程已发布");
    if (course->getInt("status") != kStatusDraft)
        return ApiReply::failure("该课程不能发布");
    course->setInt(kStatusRunning, "status");
    course->setString(kStatusRunningText, "statusStr");
    return ApiReply::success("发布成功");
}

// The course a picture request names by "type" 2 and "relatedId", or a failure.
DataItemPtr pictureCourse(ApiCall& call, DataResultPtr& failure)
{
    if (call.param("type") != kCoursePictureType) {
        failure = ApiReply::failure("参数格式错误：type");
        return nullptr;
    }
    auto course = ownCourse(call, call.param("relatedId"));
    if (!course)
        failure = notWizardCourse();
    return course;
}

DataResultPtr refusedCoursePicture(const UploadedFile* image)
{
    if (!image || image->bytes.empty())
        return ApiReply::failure("请选择要上传的图片");
    if (image->bytes.size() > kMaxCoursePictureBytes)
        return ApiReply::failure("图片不能超过4MB");
    if (!PngPicture::contentType(image->bytes).starts_with("image/"))
        return ApiReply::failure("只能上传图片");
    return nullptr;
}

// The picture record of a kept course picture, or nullptr (and `refusal`
// set) when the uploader's bound refuses it.
DataItemPtr keptCoursePicture(ApiCall& call, const UploadedFile& image, DataResultPtr& refusal)
{
    auto kept = call.school.addUpload(image.bytes, uploadKeeper(call));
    if (!kept.refusal.empty()) {
        refusal = ApiReply::failure(kept.refusal);
        return nullptr;
    }
    const std::string& name = kept.name;
    const std::string address = call.school.baseUrl() + "/img/" + name + ".png";
    return DataItem::fromDictionary({ { "id", name }, { "imgUrl", address }, { "thumbnailUrl", address } });
}

DataItemArrayPtr coursePicturesOf(const DataItemPtr& course)
{
    auto pictures = course->getDataItemArray("pic");
    if (!pictures) {
        pictures = DataItemArray::create();
        course->setDataItemArray(pictures, "pic");
    }
    return pictures;
}

long coursePictureIndex(const DataItemArrayPtr& pictures, const std::string& id)
{
    for (std::size_t i = 0; i < pictures->size(); ++i) {
        auto picture = pictures->getItem(i);
        if (picture && picture->getString("id") == id)
            return long(i);
    }
    return -1;
}

// Adds a picture to the end of a course's pictures.
DataResultPtr addCourseImage(ApiCall& call)
{
    DataResultPtr failure;
    auto course = pictureCourse(call, failure);
    if (!course)
        return failure;
    const UploadedFile* image = call.file("image");
    if (auto refused = refusedCoursePicture(image))
        return refused;
    auto pictures = coursePicturesOf(course);
    if (pictures->size() >= kMaxCoursePictures)
        return ApiReply::failure("最多上传9张图片");
    auto picture = keptCoursePicture(call, *image, failure);
    if (!picture)
        return failure;
    pictures->addObject(picture);
    return ApiReply::detail(picture);
}

// Puts a new picture in the place of the course's picture "id".
DataResultPtr replaceCourseImage(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    DataResultPtr failure;
    auto course = pictureCourse(call, failure);
    if (!course)
        return failure;
    const UploadedFile* image = call.file("image");
    if (auto refused = refusedCoursePicture(image))
        return refused;
    auto pictures = coursePicturesOf(course);
    const long at = coursePictureIndex(pictures, id);
    if (at < 0)
        return ApiReply::failure("图片不存在");
    auto picture = keptCoursePicture(call, *image, failure);
    if (!picture)
        return failure;
    pictures->removeByIndex(std::size_t(at));
    pictures->addObject(picture, std::size_t(at));
    call.school.removeUpload(id);
    return ApiReply::detail(picture);
}

} // namespace

DataResultPtr CoursePictures::removeCoursePicture(ApiCall& call, const std::string& id)
{
    DataResultPtr failure;
    auto course = pictureCourse(call, failure);
    if (!course)
        return failure;
    auto pictures = coursePicturesOf(course);
    const long at = coursePictureIndex(pictures, id);
    if (at < 0)
        return ApiReply::failure("图片不存在");
    pictures->removeByIndex(std::size_t(at));
    call.school.removeUpload(id);
    return ApiReply::success("删除成功");
}

void addCourseWizardOperations(OperationTable& table)
{
    table.add(ApiPath::recruit::getCourseInfo, Access::Session, wizardCourseInfo);
    table.add(ApiPath::recruit::saveOrUpdateCourse, Access::Session, wizardSaveCourse);
    table.add(ApiPath::recruit::deliverCourse, Access::Session, wizardDeliverCourse);
    table.add(ApiPath::upload::addImage, Access::Session, addCourseImage);
    table.add(ApiPath::upload::replaceImage, Access::Session, replaceCourseImage);
    table.add(ApiPath::dict::getCategoryList, Access::Open,
        [](ApiCall& call) { return courseDictionary(call, kWizardCategories); });
    table.add(ApiPath::dict::getBusinessList, Access::Open,
        [](ApiCall& call) { return courseDictionary(call, kWizardBusinesses); });
}
