#pragma once

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataValue.h"
#include "platform/ui/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// Where a view or a cell asks for a page it must not name: "show the photos
// of this record", "open this user's profile". The layer that owns the page
// registers its opener under the request's name at start-up; a request that
// no opener answers is logged and opens nothing. One per environment.
class Navigator {
public:
    using Opener = std::function<void(const DataItemPtr& request)>;

    // The requests and their fields.
    // "items": the records whose pictures are shown; "index": the first one.
    static constexpr std::string_view kShowPhotos = "showPhotos";
    // "url": the clip.
    static constexpr std::string_view kPlayVideo = "playVideo";
    // "userId": whose profile.
    static constexpr std::string_view kShowUserProfile = "showUserProfile";
    // "record": the post; its page opens with the comment box open.
    static constexpr std::string_view kCommentOnNews = "commentOnNews";
    // "record": the recipe; its page opens with the comment box open.
    static constexpr std::string_view kCommentOnRecipe = "commentOnRecipe";
    // "record": the tag, famous school or expert whose courseware is listed.
    static constexpr std::string_view kShowCoursewareOfTag = "showCoursewareOfTag";

    // No fields: the courseware's famous-schools and experts lists.
    static constexpr std::string_view kShowEliteSchools = "showEliteSchools";
    static constexpr std::string_view kShowEredars = "showEredars";
    // "record": the courseware.
    static constexpr std::string_view kShowCoursewareDetail = "showCoursewareDetail";
    // "url", "title": an address shown in the app's web page.
    static constexpr std::string_view kShowWebpage = "showWebpage";
    // "groupId": the family's conversation.
    static constexpr std::string_view kShowFamilyChat = "showFamilyChat";

    // Requests that answer their caller through an object attached to them.
    using PictureHandler = std::function<void(ui::ImagePtr picture)>;
    using PicturesHandler = std::function<void(DataItemArrayPtr mediaItems)>;
    // One picture from the camera or the album. "crop": cropped, at "rate"
    // (width to height; square when not above 0); "picked": a PictureHandler.
    static constexpr std::string_view kPickPicture = "pickPicture";
    // Several pictures, as media records. "max": how many at most;
    // "picked": a PicturesHandler.
    static constexpr std::string_view kPickPictures = "pickPictures";
    // The full-page input of a long text. "text", "placeholder", "title",
    // "isRequired", "maxCnWords"; "delegate": a weak pointer to the
    // FormMultiInputViewControllerDelegate that hears the text on done.
    static constexpr std::string_view kEditLongText = "editLongText";

    static std::shared_ptr<Navigator> sharedNavigator();

    // Replaces the opener of `name`; an empty opener removes it.
    void registerOpener(std::string_view name, Opener opener);
    bool hasOpener(std::string_view name) const;
    // Runs the opener of `name` with the request; false, with a log line,
    // when none is registered.
    bool open(std::string_view name, const DataItemPtr& request);

    // The requests of the views, each through the environment's navigator.
    static bool showPhotos(const DataItemArrayPtr& items, long index);
    static bool playVideo(const std::string& url);
    static bool showUserProfile(const std::string& userId);
    static bool commentOnNews(const DataItemPtr& record);
    static bool commentOnRecipe(const DataItemPtr& record);
    static bool showCoursewareOfTag(const DataItemPtr& record);
    static bool showEliteSchools();
    static bool showEredars();
    static bool showCoursewareDetail(const DataItemPtr& record);
    static bool showWebpage(const std::string& url, const std::string& title);
    static bool showFamilyChat(const std::string& groupId);
    // A normal pick: camera or album, no crop.
    static bool pickPicture(PictureHandler picked);
    static bool pickCroppedPicture(double rate, PictureHandler picked);
    static bool pickPictures(long max, PicturesHandler picked);

    // An object of the caller's (a handler, a delegate) carried in a request
    // under `key`; the opener reads it back by its exact type, else null.
    template <class T> static void attach(DataItem& request, std::string_view key, T object)
    {
        request.setObject(DataObject(std::make_shared<T>(std::move(object))), key);
    }
    template <class T> static std::shared_ptr<T> attached(const DataItemPtr& request, std::string_view key)
    {
        const DataValue* value = request ? request->find(key) : nullptr;
        return value ? value->object<T>() : nullptr;
    }

private:
    std::map<std::string, Opener, std::less<>> openers_;
};
