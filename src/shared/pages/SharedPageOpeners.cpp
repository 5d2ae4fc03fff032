#include "SharedPageOpeners.h"

#include "kit/data/model/DataItem.h"
#include "shared/pages/chat/ChatVideoViewController.h"
#include "shared/pages/contacts/ContactDetailViewController.h"
#include "shared/pages/courseware/eliteschool/EliteSchoolViewController.h"
#include "shared/pages/courseware/eredar/EredarViewController.h"
#include "shared/pages/courseware/searchResult/CoursewareListViewController.h"
#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/pages/feeds/RecipeDetailViewController.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "shared/util/Navigator.h"

void SharedPageOpeners::install()
{
    auto navigator = Navigator::sharedNavigator();
    navigator->registerOpener(Navigator::kShowPhotos, [](const DataItemPtr& request) {
        BigPhotoViewController::showImagesWithData(request->getDataItemArray("items"), long(request->getLong("index")));
    });
    navigator->registerOpener(Navigator::kPlayVideo, [](const DataItemPtr& request) {
        ChatVideoViewController::openChatVideoViewController(request->getString("url"));
    });
    navigator->registerOpener(Navigator::kShowUserProfile, [](const DataItemPtr& request) {
        ContactDetailViewController::openContactDetail(request->getString("userId"));
    });
    navigator->registerOpener(Navigator::kCommentOnNews, [](const DataItemPtr& request) {
        // Type 1: a news post.
        if (auto page
            = DynamicDetailViewController::openDynamicDetailViewControllerWithType(1, request->getDataItem("record")))
            page->setOpenCommentInputBox(true);
    });
    navigator->registerOpener(Navigator::kCommentOnRecipe, [](const DataItemPtr& request) {
        if (auto page = RecipeDetailViewController::openRecipeDetailViewController(request->getDataItem("record")))
            page->setOpenCommentInputBox(true);
    });
    navigator->registerOpener(Navigator::kShowCoursewareOfTag, [](const DataItemPtr& request) {
        if (auto record = request->getDataItem("record"))
            CoursewareListViewController::openCoursewareListViewController(record);
    });
    navigator->registerOpener(Navigator::kShowEliteSchools,
        [](const DataItemPtr&) { BaseViewController::showBaseViewControllerWithNavBar<EliteSchoolViewController>(); });
    navigator->registerOpener(Navigator::kShowEredars,
        [](const DataItemPtr&) { BaseViewController::showBaseViewControllerWithNavBar<EredarViewController>(); });
}
