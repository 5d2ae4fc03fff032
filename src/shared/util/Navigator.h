#pragma once

#include "kit/data/model/DataValue.h"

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
    // "record": the tag whose courseware is listed.
    static constexpr std::string_view kShowCoursewareOfTag = "showCoursewareOfTag";

    // No fields: the courseware's famous-schools and experts lists.
    static constexpr std::string_view kShowEliteSchools = "showEliteSchools";
    static constexpr std::string_view kShowEredars = "showEredars";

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

private:
    std::map<std::string, Opener, std::less<>> openers_;
};
