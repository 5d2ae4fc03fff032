#include "Navigator.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

namespace {

bool openWithRecord(std::string_view name, const DataItemPtr& record)
{
    auto request = DataItem::create();
    request->setDataItem(record, "record");
    return Navigator::sharedNavigator()->open(name, request);
}

} // namespace

std::shared_ptr<Navigator> Navigator::sharedNavigator()
{
    return os::Environment::current().singleton<Navigator>();
}

void Navigator::registerOpener(std::string_view name, Opener opener)
{
    if (!opener) {
        if (auto it = openers_.find(name); it != openers_.end())
            openers_.erase(it);
        return;
    }
    openers_.insert_or_assign(std::string(name), std::move(opener));
}

bool Navigator::hasOpener(std::string_view name) const
{
    return openers_.find(name) != openers_.end();
}

bool Navigator::open(std::string_view name, const DataItemPtr& request)
{
    auto it = openers_.find(name);
    if (it == openers_.end()) {
        os::Environment::current().log().info("navigator: no page answers \"" + std::string(name) + "\"");
        return false;
    }
    // A copy: the opener may register another opener while it runs.
    auto opener = it->second;
    opener(request ? request : DataItem::create());
    return true;
}

bool Navigator::showPhotos(const DataItemArrayPtr& items, long index)
{
    auto request = DataItem::create();
    request->setDataItemArray(items, "items");
    request->setLong(index, "index");
    return sharedNavigator()->open(kShowPhotos, request);
}

bool Navigator::playVideo(const std::string& url)
{
    auto request = DataItem::create();
    request->setString(url, "url");
    return sharedNavigator()->open(kPlayVideo, request);
}

bool Navigator::showUserProfile(const std::string& userId)
{
    auto request = DataItem::create();
    request->setString(userId, "userId");
    return sharedNavigator()->open(kShowUserProfile, request);
}

bool Navigator::commentOnNews(const DataItemPtr& record)
{
    return openWithRecord(kCommentOnNews, record);
}

bool Navigator::commentOnRecipe(const DataItemPtr& record)
{
    return openWithRecord(kCommentOnRecipe, record);
}

bool Navigator::showCoursewareOfTag(const DataItemPtr& record)
{
    return openWithRecord(kShowCoursewareOfTag, record);
}

bool Navigator::showEliteSchools()
{
    return sharedNavigator()->open(kShowEliteSchools, nullptr);
}

bool Navigator::showEredars()
{
    return sharedNavigator()->open(kShowEredars, nullptr);
}

bool Navigator::showCoursewareDetail(const DataItemPtr& record)
{
    return openWithRecord(kShowCoursewareDetail, record);
}

bool Navigator::showWebpage(const std::string& url, const std::string& title)
{
    auto request = DataItem::create();
    request->setString(url, "url");
    request->setString(title, "title");
    return sharedNavigator()->open(kShowWebpage, request);
}

bool Navigator::showFamilyChat(const std::string& groupId)
{
    auto request = DataItem::create();
    request->setString(groupId, "groupId");
    return sharedNavigator()->open(kShowFamilyChat, request);
}

bool Navigator::pickPicture(PictureHandler picked)
{
    auto request = DataItem::create();
    request->setBool(false, "crop");
    attach(*request, "picked", std::move(picked));
    return sharedNavigator()->open(kPickPicture, request);
}

bool Navigator::pickCroppedPicture(double rate, PictureHandler picked)
{
    auto request = DataItem::create();
    request->setBool(true, "crop");
    request->setDouble(rate, "rate");
    attach(*request, "picked", std::move(picked));
    return sharedNavigator()->open(kPickPicture, request);
}

bool Navigator::pickPictures(long max, PicturesHandler picked)
{
    auto request = DataItem::create();
    request->setLong(max, "max");
    attach(*request, "picked", std::move(picked));
    return sharedNavigator()->open(kPickPictures, request);
}
