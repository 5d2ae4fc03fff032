#include "SharedPageOpeners.h"

#include "kit/data/model/DataItem.h"
#include "shared/form/pages/FormMultiInputViewController.h"
#include "shared/pages/chat/ChatVideoViewController.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/contacts/ContactDetailViewController.h"
#include "shared/pages/courseware/detail/CoursewareDetailViewController.h"
#include "shared/pages/courseware/eliteschool/EliteSchoolViewController.h"
#include "shared/pages/courseware/eredar/EredarViewController.h"
#include "shared/pages/courseware/searchResult/CoursewareListViewController.h"
#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/pages/feeds/RecipeDetailViewController.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "shared/pages/media/ImageMultiPicker.h"
#include "shared/pages/media/ImagePicker.h"
#include "shared/pages/web/WebpageViewController.h"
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
    navigator->registerOpener(Navigator::kShowCoursewareDetail, [](const DataItemPtr& request) {
        if (auto record = request->getDataItem("record"))
            CoursewareDetailViewController::openCoursewareDetailViewController(record);
    });
    navigator->registerOpener(Navigator::kShowWebpage, [](const DataItemPtr& request) {
        WebpageViewController::openUrl(request->getString("url"), request->getString("title"));
    });
    navigator->registerOpener(Navigator::kShowFamilyChat,
        [](const DataItemPtr& request) { MessageChatViewController::openFamilyChat(request->getString("groupId")); });
    navigator->registerOpener(Navigator::kPickPicture, [](const DataItemPtr& request) {
        auto picked = Navigator::attached<Navigator::PictureHandler>(request, "picked");
        ImagePicker::Callback callback = picked ? *picked : ImagePicker::Callback {};
        if (!request->getBool("crop")) {
            ImagePicker::showNormalPicker(std::move(callback));
            return;
        }
        const double rate = request->getDouble("rate");
        if (auto picker = ImagePicker::showCropImagePicker(std::move(callback)))
            picker->setCroppingRate(rate > 0 ? rate : 1);
    });
    navigator->registerOpener(Navigator::kPickPictures, [](const DataItemPtr& request) {
        auto picked = Navigator::attached<Navigator::PicturesHandler>(request, "picked");
        ImageMultiPicker::showMultiPickerWithMax(
            long(request->getLong("max")), false, picked ? *picked : ImageMultiPicker::Callback {});
    });
    navigator->registerOpener(Navigator::kEditLongText, [](const DataItemPtr& request) {
        auto delegate = Navigator::attached<std::weak_ptr<FormMultiInputViewControllerDelegate>>(request, "delegate");
        FormMultiInputViewController::showMultiInput(request->getString("text"), request->getString("placeholder"),
            request->getString("title"), request->getBool("isRequired"), std::int32_t(request->getInt("maxCnWords")),
            delegate ? *delegate : std::weak_ptr<FormMultiInputViewControllerDelegate> {});
    });
}
