// The courseware library: home banner, lists by range, subject, rank, tag
// and famous school or expert, the famous lists, the detail with its
// attachments, download for points (charged once per user and courseware)
// and the user's own downloaded and uploaded courseware.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CoursewareOperations.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;

constexpr int kRelatedCount = 3;
constexpr int kFamousPreview = 3;
// Points a demo user starts with when the points list does not name them.
constexpr int kStartingPoints = 100;

bool isNumber(const std::string& text)
{
    return !text.empty() && text.size() < 10
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A required number: nullopt with the error envelope set when missing or malformed.
std::optional<int> numberParam(const ApiCall& call, const char* key, DataResultPtr& error)
{
    if (!call.params->hasKey(key)) {
        error = ApiReply::failure(std::string("缺少参数：") + key);
        return std::nullopt;
    }
    const std::string text = call.param(key);
    if (!isNumber(text)) {
        error = ApiReply::failure(std::string("参数格式错误：") + key);
        return std::nullopt;
    }
    return std::atoi(text.c_str());
}

DataItemArrayPtr library(ApiCall& call)
{
    return call.school.collection("coursewares");
}

std::string callerId(const ApiCall& call)
{
    return call.user ? call.user->getString("userId") : std::string();
}

bool inList(const std::string& joined, const std::string& id)
{
    std::size_t start = 0;
    while (start <= joined.size()) {
        const std::size_t end = joined.find(',', start);
        if (joined.compare(start, end == std::string::npos ? std::string::npos : end - start, id) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// A courseware as a list row for the caller: without its attachments and its
// list of likers, with the caller's own "praiseStatus".
DataItemPtr rowFor(const DataItem& courseware, const ApiCall& call)
{
    auto row = courseware.copy();
    row->remove("attachs");
    row->remove("praisers");
    row->setBool(inList(courseware.getString("praisers"), callerId(call)), "praiseStatus");
    return row;
}

bool hasTag(const DataItem& courseware, const std::string& tagId)
{
    auto tags = courseware.getDataItemArray("tagList");
    for (std::size_t i = 0; tags && i < tags->size(); ++i) {
        if (auto tag = tags->getItem(i); tag && tag->getString("id") == tagId)
            return true;
    }
    return false;
}

DataResultPtr page(const std::vector<DataItemPtr>& matched, const ApiCall& call)
{
    auto rows = DataItemArray::create();
    for (const auto& row : matched)
        rows->addObject(rowFor(*row, call));
    return ApiReply::rows(rows, call.intParam("pageno", 1), call.intParam("pagesize", 10));
}

DataResultPtr getCoursewareHomePage(ApiCall& call)
{
    auto all = library(call);
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (auto courseware = all->getItem(i); courseware && courseware->getBool("banner"))
            rows->addObject(rowFor(*courseware, call));
    }
    return ApiReply::rows(rows);
}

DataResultPtr getCoursewareList(ApiCall& call)
{
    DataResultPtr error;
    auto type = numberParam(call, "type", error);
    if (!type)
        return error;
    const std::string id = call.param("id");
    const std::string rangeId = call.param("rangeId");
    auto all = library(call);
    std::vector<DataItemPtr> matched;
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto courseware = all->getItem(i);
        if (!courseware)
            continue;
        bool keep = true;
        switch (*type) {
        case 1:
            keep = (id.empty() || courseware->getString("categoryId") == id)
                && (rangeId.empty() || courseware->getString("rangeId") == rangeId);
            break;
        case 2:
            keep = !id.empty() && hasTag(*courseware, id);
            break;
        case 3:
            keep = !id.empty() && courseware->getString("famousId") == id;
            break;
        case 4:
            keep = rangeId.empty() || courseware->getString("rangeId") == rangeId;
            break;
        default:
            return ApiReply::failure("参数格式错误：type");
        }
        if (keep)
            matched.push_back(courseware);
    }
    if (*type == 4) {
        // Ranks: 2501 most downloaded, 2502 best rated, 2503 newest (the order
        // of the library); no rank keeps the library's order.
        auto byCount = [](const char* key) {
            return [key](const DataItemPtr& a, const DataItemPtr& b) { return a->getInt(key) > b->getInt(key); };
        };
        if (id == "2501")
            std::stable_sort(matched.begin(), matched.end(), byCount("downloadCount"));
        else if (id == "2502")
            std::stable_sort(matched.begin(), matched.end(), byCount("star"));
    }
    return page(matched, call);
}

DataResultPtr getCoursewareFamousList(ApiCall& call)
{
    DataResultPtr error;
    auto type = numberParam(call, "type", error);
    if (!type)
        return error;
    auto famous = call.school.collection("coursewareFamous");
    auto all = library(call);
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < famous->size(); ++i) {
        auto record = famous->getItem(i);
        if (!record || record->getInt("type") != *type)
            continue;
        auto row = record->copy();
        auto list = DataItemArray::create();
        for (std::size_t j = 0; j < all->size() && int(list->size()) < kFamousPreview; ++j) {
            auto courseware = all->getItem(j);
            if (courseware && courseware->getString("famousId") == record->getString("id"))
                list->addObject(rowFor(*courseware, call));
        }
        row->setDataItemArray(list, "list");
        rows->addObject(row);
    }
    return ApiReply::rows(rows, call.intParam("pageno", 1), call.intParam("pagesize", 10));
}

DataResultPtr getCoursewareInfo(ApiCall& call)
{
    const std::string id = call.param("id");
    if (!call.params->hasKey("id"))
        return ApiReply::failure("缺少参数：id");
    auto all = library(call);
    auto courseware = id.empty() ? nullptr : all->firstItemMatchesValue(id, "id");
    if (!courseware)
        return ApiReply::failure("课件不存在或已删除");
    auto related = DataItemArray::create();
    for (std::size_t i = 0; i < all->size() && int(related->size()) < kRelatedCount; ++i) {
        auto other = all->getItem(i);
        if (other && other != courseware && other->getString("categoryId") == courseware->getString("categoryId"))
            related->addObject(rowFor(*other, call));
    }
    auto reply = ApiReply::rows(related);
    auto detail = rowFor(*courseware, call);
    detail->setDataItemArray(courseware->getDataItemArray("attachs"), "attachs");
    reply->detailinfo()->append(*detail);
    return reply;
}

DataItemPtr pointsOf(ApiCall& call)
{
    auto points = call.school.collection("coursewarePoints");
    const std::string userId = callerId(call);
    auto record = points->firstItemMatchesValue(userId, "userId");
    if (!record) {
        record = DataItem::fromDictionary(
            { { "id", call.school.nextId() }, { "userId", userId }, { "totalPoint", kStartingPoints } });
        points->addObject(record);
    }
    return record;
}

bool downloaded(ApiCall& call, const std::string& coursewareId)
{
    auto downloads = call.school.collection("coursewareDownloads");
    const std::string userId = callerId(call);
    for (std::size_t i = 0; i < downloads->size(); ++i) {
        auto record = downloads->getItem(i);
        if (record && record->getString("userId") == userId && record->getString("coursewareId") == coursewareId)
            return true;
    }
    return false;
}

DataResultPtr downloadCourseware(ApiCall& call)
{
    if (!call.params->hasKey("id"))
        return ApiReply::failure("缺少参数：id");
    const std::string id = call.param("id");
    auto courseware = id.empty() ? nullptr : library(call)->firstItemMatchesValue(id, "id");
    if (!courseware)
        return ApiReply::failure("课件不存在或已删除");
    auto points = pointsOf(call);
    const int price = std::max(0, courseware->getInt("point"));
    std::string message;
    if (downloaded(call, id)) {
        // Downloading again costs nothing.
        message = "课件已在您的下载中，请至PC端获取使用";
    } else {
        if (points->getInt("totalPoint") < price)
            return ApiReply::failure("抱歉，您的积分不够，下载本课件需" + std::to_string(price) + "个积分");
        points->setInt(points->getInt("totalPoint") - price, "totalPoint");
        call.school.collection("coursewareDownloads")
            ->addObject(DataItem::fromDictionary({ { "id", call.school.nextId() }, { "userId", callerId(call) },
                            { "coursewareId", id }, { "createDate", nowText() } }),
                0);
        message = "课件下载成功，扣除" + std::to_string(price) + "积分，请至PC端获取使用";
    }
    courseware->setInt(courseware->getInt("downloadCount") + 1, "downloadCount");
    return ApiReply::detail(DataItem::fromDictionary({ { "downloadCount", courseware->getInt("downloadCount") },
                                { "totalPoint", points->getInt("totalPoint") } }),
        message);
}

DataResultPtr getMyCoursewareList(ApiCall& call)
{
    DataResultPtr error;
    auto type = numberParam(call, "type", error);
    if (!type)
        return error;
    if (*type != 1 && *type != 2)
        return ApiReply::failure("参数格式错误：type");
    auto all = library(call);
    std::vector<DataItemPtr> matched;
    if (*type == 1) {
        for (std::size_t i = 0; i < all->size(); ++i) {
            auto courseware = all->getItem(i);
            if (courseware && courseware->getString("uploaderId") == callerId(call))
                matched.push_back(courseware);
        }
    } else {
        auto downloads = call.school.collection("coursewareDownloads");
        for (std::size_t i = 0; i < downloads->size(); ++i) {
            auto record = downloads->getItem(i);
            if (!record || record->getString("userId") != callerId(call))
                continue;
            if (auto courseware = all->firstItemMatchesValue(record->getString("coursewareId"), "id"))
                matched.push_back(courseware);
        }
    }
    return page(matched, call);
}

DataResultPtr getTotalPoint(ApiCall& call)
{
    return ApiReply::detail(DataItem::fromDictionary({ { "totalPoint", pointsOf(call)->getInt("totalPoint") } }));
}

} // namespace

namespace CoursewareLibrary {

DataResultPtr praise(ApiCall& call)
{
    const std::string id = call.param("relatedId");
    if (!call.params->hasKey("relatedId"))
        return ApiReply::failure("缺少参数：relatedId");
    auto courseware = id.empty() ? nullptr : library(call)->firstItemMatchesValue(id, "id");
    if (!courseware)
        return ApiReply::failure("课件不存在或已删除");
    const std::string praisers = courseware->getString("praisers");
    if (!inList(praisers, callerId(call))) {
        courseware->setString(praisers.empty() ? callerId(call) : praisers + "," + callerId(call), "praisers");
        courseware->setInt(courseware->getInt("praiseCount") + 1, "praiseCount");
    }
    return ApiReply::detail(
        DataItem::fromDictionary({ { "praiseCount", courseware->getInt("praiseCount") } }), "点赞成功");
}

void commented(ApiCall& call)
{
    auto courseware = library(call)->firstItemMatchesValue(call.param("relatedId"), "id");
    if (!courseware)
        return;
    courseware->setInt(courseware->getInt("commentCount") + 1, "commentCount");
    auto comments = call.school.collection("comments");
    auto newest = comments->size() > 0 ? comments->getItem(0) : nullptr;
    if (!newest || newest->getString("relatedId") != call.param("relatedId"))
        return;
    const double mean = (call.intParam("star1", 5) + call.intParam("star2", 5) + call.intParam("star3", 5)) / 3.0;
    newest->setInt(std::clamp(int(std::lround(mean)), 0, 5), "star");
}

} // namespace CoursewareLibrary

void addCoursewareOperations(OperationTable& table)
{
    table.add(ApiPath::courseware::getCoursewareHomePage, Access::Session, getCoursewareHomePage);
    table.add(ApiPath::courseware::getCoursewareList, Access::Session, getCoursewareList);
    table.add(ApiPath::courseware::getCoursewareFamousList, Access::Session, getCoursewareFamousList);
    table.add(ApiPath::courseware::getCoursewareInfo, Access::Session, getCoursewareInfo);
    table.add(ApiPath::courseware::downloadCourseware, Access::Session, downloadCourseware);
    table.add(ApiPath::courseware::getMyCoursewareList, Access::Session, getMyCoursewareList);
    table.add(ApiPath::point::getTotalPoint, Access::Session, getTotalPoint);
}
