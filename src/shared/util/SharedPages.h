#pragma once

#include "PageLinks.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FormMultiInputViewControllerDelegate;

// The shared pages that views and cells ask for ("show the photos of this
// record", "open this user's profile") without naming them: views rank below
// the pages they open. SharedPageOpeners fills every link at start-up, in the
// application and in the test environment alike. One per environment.
class SharedPages final : public PageLinks {
public:
    using PictureHandler = std::function<void(ui::ImagePtr picture)>;
    using PicturesHandler = std::function<void(DataItemArrayPtr mediaItems)>;

    SharedPages();
    static SharedPages& links();

    // The records whose pictures are shown, from the one at `index`.
    PageLink<void(const FromPage& from, const DataItemArrayPtr& items, long index)> showPhotos { *this, "showPhotos" };
    PageLink<void(const FromPage& from, const std::string& url)> playVideo { *this, "playVideo" };
    PageLink<void(const FromPage& from, const std::string& userId)> showUserProfile { *this, "showUserProfile" };
    // The post's page, opened with the comment box open.
    PageLink<void(const FromPage& from, const DataItemPtr& record)> commentOnNews { *this, "commentOnNews" };
    PageLink<void(const FromPage& from, const DataItemPtr& record)> commentOnRecipe { *this, "commentOnRecipe" };
    // The courseware of a tag, a famous school or an expert.
    PageLink<void(const FromPage& from, const DataItemPtr& record)> showCoursewareOfTag { *this,
        "showCoursewareOfTag" };
    // The courseware's famous-schools and experts lists.
    PageLink<void(const FromPage& from)> showEliteSchools { *this, "showEliteSchools" };
    PageLink<void(const FromPage& from)> showEredars { *this, "showEredars" };
    PageLink<void(const FromPage& from, const DataItemPtr& record)> showCoursewareDetail { *this,
        "showCoursewareDetail" };
    // An address shown in the app's web page.
    PageLink<void(const FromPage& from, const std::string& url, const std::string& title)> showWebpage { *this,
        "showWebpage" };
    PageLink<void(const FromPage& from, const std::string& groupId)> showFamilyChat { *this, "showFamilyChat" };
    PageLink<void(const FromPage& from, const std::string& groupId, const std::string& title)> showClassGroupChat {
        *this, "showClassGroupChat"
    };
    // The post of `type`, its page opened with the comment box open.
    PageLink<void(const FromPage& from, std::int32_t type, const DataItemPtr& record)> commentOnDynamic { *this,
        "commentOnDynamic" };
    PageLink<void(const FromPage& from, const std::string& userId)> showPersonalHome { *this, "showPersonalHome" };
    PageLink<void(const FromPage& from, const DataItemPtr& record)> commentOnSquarePost { *this,
        "commentOnSquarePost" };

    // One picture from the camera or the album, as it is.
    PageLink<void(const FromPage& from, PictureHandler picked)> pickPicture { *this, "pickPicture" };
    // One picture, cropped at `rate` (width to height; square when not above 0).
    PageLink<void(const FromPage& from, double rate, PictureHandler picked)> pickCroppedPicture { *this,
        "pickCroppedPicture" };
    // Several pictures, as media records: `max` at most.
    PageLink<void(const FromPage& from, long max, PicturesHandler picked)> pickPictures { *this, "pickPictures" };
    // The full-page input of a long text; `delegate` hears the text on done.
    PageLink<void(const FromPage& from, const std::string& text, const std::string& placeholder,
        const std::string& title, bool isRequired, std::int32_t maxCnWords,
        std::weak_ptr<FormMultiInputViewControllerDelegate> delegate)>
        editLongText { *this, "editLongText" };
};
