// The course provider's console: the institution's own courses (list, new
// name, pause and open, copy), a course as families see it, and the orders
// of a course with their confirmation.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CourseRecords.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PushPayloads.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Text.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;
using namespace CourseRecords;

// Both limits count UTF-16 units, as os::utf16Length does. The refusal text in titleOf spells out
// 25 by itself, so the number and that text have to change together.
constexpr std::size_t kMaxTitleLength = 25;
constexpr std::size_t kMaxRemarkLength = 500;
// Besides being stored as "orderStatus", these numbers reappear as text: updateOrderStatus accepts
// "2" and "3", and "orderTime" is keyed by "1", "2" and "3".
constexpr int kOrderNew = 1;
constexpr int kOrderConfirmed = 2;
constexpr int kOrderCancelled = 3;
constexpr int kOrderTypeBuy = 1;
constexpr int kOrderTypeTrial = 2;

// An order's total as the service writes it ("¥680.00").
std::string orderPrice(const DataItem& course)
{
    // A negative price is clamped to zero and two decimals are always written, so 680 becomes
    // "¥680.00" and -5 becomes "¥0.00". The size limit cuts an enormous number short instead of
    // overrunning the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "¥%.2f", std::max(0.0, course.getDouble("price")));
    return text;
}

// One answer serves both an unknown course and one of another institution, so a caller can't tell
// the two apart.
DataResultPtr noSuchCourse()
{
    return ApiReply::failure("课程不存在");
}

// Records sorted newest first by a "yyyy-MM-dd HH:mm" text.
std::vector<DataItemPtr> newestFirst(const DataItemArrayPtr& records, const char* dateKey)
{
    // The vector holds pointers to the stored records, so sorting leaves the collection's own
    // order alone. A null collection gives an empty result and null entries are dropped, which
    // lets the callers use each record unchecked.
    std::vector<DataItemPtr> sorted;
    for (std::size_t i = 0; records && i < records->size(); ++i) {
        if (auto record = records->getItem(i))
            sorted.push_back(record);
    }
    // Comparing as text works because the date format has fixed width and runs from year to
    // minute: "2024-10-01 09:00" sorts before "2024-09-30 18:00". Records of the same minute keep
    // their collection order.
    std::stable_sort(sorted.begin(), sorted.end(), [dateKey](const DataItemPtr& a, const DataItemPtr& b) {
        return a->getString(dateKey) > b->getString(dateKey);
    });
    return sorted;
}

// A course title as sent: trimmed, not empty and at most 25 characters.
std::optional<std::string> titleOf(ApiCall& call, DataResultPtr& failure)
{
    // An absent key is a malformed request, while a key with blank text is a user who left the
    // field empty, hence two messages.
    if (!call.params->hasKey("title")) {
        failure = ApiReply::failure("缺少参数：title");
        return std::nullopt;
    }
    std::string title = NSStringMisc::trim(call.param("title"));
    if (title.empty()) {
        failure = ApiReply::failure("请输入课程名称");
        return std::nullopt;
    }
    // Measured after trimming, so surrounding spaces don't count. A common Chinese character
    // counts as 1 and an emoji outside the basic plane as 2; a length of 25 passes and 26 fails.
    if (os::utf16Length(title) > kMaxTitleLength) {
        failure = ApiReply::failure("课程名称不能超过25个字");
        return std::nullopt;
    }
    return title;
}

DataResultPtr getCourseList(ApiCall& call)
{
    auto rows = DataItemArray::create();
    const std::string providerId = providerIdOf(call);
    // An account without an institution gets an empty list, not an error. Going on with an empty
    // id would match any course whose "providerId" is empty.
    if (providerId.empty())
        return ApiReply::rows(rows);
    for (const auto& course : newestFirst(call.school.collection(kCourses), "createDateStr")) {
        if (course->getString("providerId") != providerId)
            continue;
        // A fresh row carries just the list's fields, which keeps the description, pictures and
        // comments out of the reply.
        auto row = DataItem::create();
        for (const char* key : { "id", "title", "statusStr", "enroll", "createDateStr", "groupId" })
            row->setString(course->getString(key), key);
        row->setInt(course->getInt("status"), "status");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

DataResultPtr updateCourseTitle(ApiCall& call)
{
    auto course = ownCourse(call, call.param("id"));
    // ownCourse returns nullptr for an empty id as well, so the parameter is looked at again to
    // pick the right message.
    if (!course)
        return call.param("id").empty() ? ApiReply::failure("缺少参数：id") : noSuchCourse();
    DataResultPtr failure;
    auto title = titleOf(call, failure);
    if (!title)
        return failure;
    course->setString(*title, "title");
    return ApiReply::success("修改成功");
}

// "status" "0" pauses a running course, "1" opens a paused one.
DataResultPtr changeCourseStatus(ApiCall& call)
{
    auto course = ownCourse(call, call.param("id"));
    if (!course)
        return call.param("id").empty() ? ApiReply::failure("缺少参数：id") : noSuchCourse();
    // This "status" is a switch and not the stored state: "1" ends up as kStatusRunning (2) and
    // "0" as kStatusPaused (3).
    const std::string open = call.param("status");
    if (open != "0" && open != "1")
        return ApiReply::failure(open.empty() ? "缺少参数：status" : "参数格式错误：status");
    const int status = course->getInt("status");
    if (open == "0") {
        // Drafts and ended courses are refused, and so is a second pause of a course already
        // paused.
        if (status != kStatusRunning)
            return ApiReply::failure("只有投放中的课程可以暂停");
        // The number and its text are stored side by side and getCourseList sends both, so each
        // change of state must write the pair.
        course->setInt(kStatusPaused, "status");
        course->setString(kStatusPausedText, "statusStr");
        return ApiReply::success("课程已暂停");
    }
    // Opening works from the paused state alone; a draft can't be published this way and an ended
    // course can't be revived.
    if (status != kStatusPaused)
        return ApiReply::failure("只有已暂停的课程可以开启");
    course->setInt(kStatusRunning, "status");
    course->setString(kStatusRunningText, "statusStr");
    return ApiReply::success("课程已开启");
}

// The copy keeps the course's details and pictures under the new name and
// waits to be published; its orders, comments and group chat stay with the original.
DataResultPtr copyCourse(ApiCall& call)
{
    auto course = ownCourse(call, call.param("id"));
    if (!course)
        return call.param("id").empty() ? ApiReply::failure("缺少参数：id") : noSuchCourse();
    DataResultPtr failure;
    auto title = titleOf(call, failure);
    if (!title)
        return failure;
    auto copy = course->copy();
    const std::string id = call.school.nextId();
    // The copied id has to be replaced: courseById returns the first match, so a duplicate would
    // never be found under it.
    copy->setString(id, "id");
    copy->setString(*title, "title");
    copy->setInt(kStatusDraft, "status");
    copy->setString(kStatusDraftText, "statusStr");
    copy->setString(nowText(), "createDateStr");
    copy->setString("", "groupId");
    // A new array replaces the comments taken over from the original, so the copy starts with none
    // and the original's list isn't touched.
    copy->setDataItemArray(DataItemArray::create(), "comments");
    call.school.collection(kCourses)->addObject(copy);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", id } }), "复制成功");
}

// A course as families see it: published courses to everyone, any course
// to the institution that owns it.
DataResultPtr getCourseInfo(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    auto course = courseById(call, id);
    // A running course passes at once; for a draft, paused or ended one the caller must own it.
    // Others get the same answer as for an unknown id.
    if (!course || (course->getInt("status") != kStatusRunning && !ownCourse(call, id)))
        return noSuchCourse();
    auto detail = DataItem::create();
    for (const char* key : { "id", "title", "address", "courseDesc", "categoryName", "classHour" })
        detail->setObject(course->getObject(key), key);
    detail->setString(priceText(*course), "priceStr");
    auto pictures = course->getDataItemArray("pic");
    detail->setDataItemArray(pictures ? pictures : DataItemArray::create(), "pic");
    const std::string providerId = course->getString("providerId");
    auto providers = call.school.collection("providers");
    auto provider = providers->firstItemMatchesValue(providerId, "id");
    detail->setString(provider ? provider->getString("value") : std::string(), "providerName");
    auto others = DataItemArray::create();
    auto courses = call.school.collection(kCourses);
    for (std::size_t i = 0; i < courses->size(); ++i) {
        auto other = courses->getItem(i);
        // The provider's other courses are limited to running ones even when the owner asks, so
        // drafts and paused courses don't show up here.
        if (!other || other->getString("id") == id || other->getString("providerId") != providerId
            || other->getInt("status") != kStatusRunning)
            continue;
        others->addObject(DataItem::fromDictionary({ { "id", other->getString("id") },
            { "title", other->getString("title") }, { "priceStr", priceText(*other) } }));
    }
    detail->setDataItemArray(others, "otherCourse");
    // One reply carries two things: the comments as its rows and the course itself in the detail
    // part.
    auto reply = ApiReply::rows(course->getDataItemArray("comments"));
    reply->detailinfo()->append(*detail);
    return reply;
}

// --- Orders

DataItemPtr ownOrder(ApiCall& call, const std::string& id, DataItemPtr* course = nullptr)
{
    if (id.empty())
        return nullptr;
    auto orders = call.school.collection(kOrders);
    for (std::size_t i = 0; i < orders->size(); ++i) {
        auto order = orders->getItem(i);
        if (!order || order->getString("id") != id)
            continue;
        // Ownership is worked out through the course: the order names a "courseId", and that
        // course must belong to the caller's institution. An order of another institution
        // therefore looks the same as a missing one.
        auto owner = ownCourse(call, order->getString("courseId"));
        if (!owner)
            return nullptr;
        if (course)
            *course = owner;
        return order;
    }
    return nullptr;
}

// Ownership is checked once on the course; after that, matching "courseId" is enough to select its
// orders.
DataResultPtr getOrderList(ApiCall& call)
{
    const std::string courseId = call.param("id");
    if (courseId.empty())
        return ApiReply::failure("缺少参数：id");
    auto course = ownCourse(call, courseId);
    if (!course)
        return noSuchCourse();
    auto rows = DataItemArray::create();
    for (const auto& order : newestFirst(call.school.collection(kOrders), "createDateStr")) {
        if (order->getString("courseId") != courseId)
            continue;
        auto row = DataItem::create();
        for (const char* key : { "id", "orderStatusStr", "userNickName", "priceStr", "orderTypeStr", "createDateStr" })
            row->setString(order->getString(key), key);
        row->setInt(order->getInt("orderStatus"), "orderStatus");
        // The title is read from the course at the time of the request, so renaming a course also
        // changes how its earlier orders are listed.
        row->setString(course->getString("title"), "title");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

DataResultPtr getOrderInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return ApiReply::failure("缺少参数：id");
    DataItemPtr course;
    auto order = ownOrder(call, call.param("id"), &course);
    if (!order)
        return ApiReply::failure("订单不存在");
    // The additions below go into a copy, so looking at an order doesn't write a title or an empty
    // "orderTime" into the stored record.
    auto detail = order->copy();
    detail->setString(course->getString("title"), "title");
    if (!detail->getDataItem("orderTime"))
        detail->setDataItem(DataItem::create(), "orderTime");
    return ApiReply::detail(detail);
}

// A new order is confirmed (2, with the institution's remark) or cancelled
// (3); a settled order stays as it is.
DataResultPtr updateOrderStatus(ApiCall& call)
{
    if (call.param("id").empty())
        return ApiReply::failure("缺少参数：id");
    const std::string state = call.param("orderStatus");
    if (state.empty())
        return ApiReply::failure("缺少参数：orderStatus");
    if (state != "2" && state != "3")
        return ApiReply::failure("参数格式错误：orderStatus");
    auto order = ownOrder(call, call.param("id"));
    if (!order)
        return ApiReply::failure("订单不存在");
    // Only state 1 can move on, so a repeated confirmation, or a cancellation after it, is refused
    // and the first decision stands.
    if (order->getInt("orderStatus") != kOrderNew)
        return ApiReply::failure("订单已处理");
    const bool confirm = state == "2";
    const std::string remark = NSStringMisc::trim(call.param("orgRemark"));
    // A remark is compulsory for confirming and optional for cancelling; the length limit applies
    // to both.
    if (confirm && remark.empty())
        return ApiReply::failure("请填写机构备注");
    if (os::utf16Length(remark) > kMaxRemarkLength)
        return ApiReply::failure("参数格式错误：orgRemark");
    auto times = order->getDataItem("orderTime");
    if (!times) {
        times = DataItem::create();
        order->setDataItem(times, "orderTime");
    }
    // Times are kept per state, next to the "1" written by saveOrder: a confirmed order ends up
    // with "1" and "2", a cancelled one with "1" and "3".
    times->setString(nowText(), confirm ? "2" : "3");
    order->setInt(confirm ? kOrderConfirmed : kOrderCancelled, "orderStatus");
    order->setString(confirm ? "已确认" : "已取消", "orderStatusStr");
    // Without the parameter the stored remark stays; a blank one sent with a cancellation
    // overwrites it with empty text.
    if (call.params->hasKey("orgRemark"))
        order->setString(remark, "orgRemark");
    return ApiReply::success(confirm ? "订单已确认" : "订单已取消");
}

// A family's order of a published course: "orderType" 1 buys the course's
// lessons, 2 books a free trial lesson.
DataResultPtr saveOrder(ApiCall& call)
{
    auto course = courseById(call, call.param("id"));
    if (call.param("id").empty())
        return ApiReply::failure("缺少参数：id");
    // Unknown, draft, paused and ended courses all get this one refusal.
    if (!course || course->getInt("status") != kStatusRunning)
        return ApiReply::failure("课程暂不接受报名");
    const std::string name = NSStringMisc::trim(call.param("userNickName"));
    if (name.empty())
        return ApiReply::failure("缺少参数：userNickName");
    const std::string phone = NSStringMisc::trim(call.param("userPhone"));
    // Exactly eleven ASCII digits after trimming; a "+" prefix, inner spaces or full-width digits
    // fail.
    if (phone.size() != 11 || !std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return ApiReply::failure("参数格式错误：userPhone");
    const int type = call.intParam("orderType", kOrderTypeBuy);
    if (type != kOrderTypeBuy && type != kOrderTypeTrial)
        return ApiReply::failure("参数格式错误：orderType");
    const std::string remark = NSStringMisc::trim(call.param("userRemark"));
    if (os::utf16Length(remark) > kMaxRemarkLength)
        return ApiReply::failure("参数格式错误：userRemark");
    const std::string id = call.school.nextId();
    const std::string now = nowText();
    const bool trial = type == kOrderTypeTrial;
    auto order = DataItem::create();
    order->setString(id, "id");
    // ownOrder and getOrderList rely on this link to find the order and its owner.
    order->setString(course->getString("id"), "courseId");
    order->setString("QM" + id, "orderCode");
    order->setString(call.user->getString("userId"), "userId");
    order->setString(name, "userNickName");
    order->setString(phone, "userPhone");
    order->setString(remark, "userRemark");
    order->setInt(type, "orderType");
    order->setString(trial ? "预约试听" : "购买课程", "orderTypeStr");
    // A trial is one lesson at no charge, whatever the course says. A purchase takes over the
    // course's lesson count and price as they are now, so later price changes don't alter the
    // order.
    order->setInt(trial ? 1 : course->getInt("classHour"), "classHour");
    order->setString(trial ? "¥0.00" : orderPrice(*course), "priceStr");
    order->setInt(kOrderNew, "orderStatus");
    order->setString("待确认", "orderStatusStr");
    order->setDataItem(DataItem::fromDictionary({ { "1", now } }), "orderTime");
    order->setString("", "orgRemark");
    order->setString(now, "createDateStr");
    call.school.collection(kOrders)->addObject(order);
    // Sent last, when the order is complete and stored; a refused request returns earlier and
    // pushes nothing.
    PushPayloads::order(call.push, call.school, *order, *course);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", id } }), "下单成功");
}

} // namespace

// Access::Session is the same for all nine entries, so the table doesn't separate providers from
// families. The handlers do that through ownCourse and ownOrder; getCourseInfo and saveOrder also
// serve accounts that own no course.
void addCourseProviderOperations(OperationTable& table)
{
    table.add(ApiPath::recruit::getCourseList, Access::Session, getCourseList);
    table.add(ApiPath::recruit::updateCourseTitle, Access::Session, updateCourseTitle);
    table.add(ApiPath::recruit::changeCourseStatus, Access::Session, changeCourseStatus);
    table.add(ApiPath::recruit::copyCourse, Access::Session, copyCourse);
    table.add(ApiPath::course::getCourseInfo, Access::Session, getCourseInfo);
    table.add(ApiPath::order::getOrderList, Access::Session, getOrderList);
    table.add(ApiPath::order::getOrderInfo, Access::Session, getOrderInfo);
    table.add(ApiPath::order::updateOrderStatus, Access::Session, updateOrderStatus);
    table.add(ApiPath::order::saveOrder, Access::Session, saveOrder);
}
