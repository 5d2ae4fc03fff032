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
#include "shared/pages/square/PersonalHomeViewController.h"
#include "shared/pages/square/SquareDetailViewController.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/SharedPages.h"

void SharedPageOpeners::install()
{
    auto& links = SharedPages::links();
    links.showPhotos.fill(
        [](const DataItemArrayPtr& items, long index) { BigPhotoViewController::showImagesWithData(items, index); });
    links.playVideo.fill([](const std::string& url) { ChatVideoViewController::openChatVideoViewController(url); });
    links.showUserProfile.fill(
        [](const std::string& userId) { ContactDetailViewController::openContactDetail(userId); });
    links.commentOnNews.fill([](const DataItemPtr& record) {
        // Type 1: a news post.
        if (auto page = DynamicDetailViewController::openDynamicDetailViewControllerWithType(1, record))
            page->setOpenCommentInputBox(true);
    });
    links.commentOnRecipe.fill([](const DataItemPtr& record) {
        if (auto page = RecipeDetailViewController::openRecipeDetailViewController(record))
            page->setOpenCommentInputBox(true);
    });
    links.showCoursewareOfTag.fill([](const DataItemPtr& record) {
        if (record)
            CoursewareListViewController::openCoursewareListViewController(record);
    });
    links.showEliteSchools.fill(
        [] { BaseViewController::showBaseViewControllerWithNavBar<EliteSchoolViewController>(); });
    links.showEredars.fill([] { BaseViewController::showBaseViewControllerWithNavBar<EredarViewController>(); });
    links.showCoursewareDetail.fill([](const DataItemPtr& record) {
        if (record)
            CoursewareDetailViewController::openCoursewareDetailViewController(record);
    });
    links.showWebpage.fill(
        [](const std::string& url, const std::string& title) { WebpageViewController::openUrl(url, title); });
    links.showFamilyChat.fill([](const std::string& groupId) { MessageChatViewController::openFamilyChat(groupId); });
    links.showClassGroupChat.fill([](const std::string& groupId, const std::string& title) {
        MessageChatViewController::openClassGroupChat(groupId, title);
    });
    links.commentOnDynamic.fill([](std::int32_t type, const DataItemPtr& record) {
        if (auto page = DynamicDetailViewController::openDynamicDetailViewControllerWithType(type, record))
            page->setOpenCommentInputBox(true);
    });
    links.showPersonalHome.fill(
        [](const std::string& userId) { PersonalHomeViewController::openPersonalHome(userId); });
    links.commentOnSquarePost.fill([](const DataItemPtr& record) {
        if (auto page = SquareDetailViewController::openSquareDetail(record))
            page->setOpenCommentInputBox(true);
    });
    links.pickPicture.fill(
        [](SharedPages::PictureHandler picked) { ImagePicker::showNormalPicker(std::move(picked)); });
    links.pickCroppedPicture.fill([](double rate, SharedPages::PictureHandler picked) {
        if (auto picker = ImagePicker::showCropImagePicker(std::move(picked)))
            picker->setCroppingRate(rate > 0 ? rate : 1);
    });
    links.pickPictures.fill([](long max, SharedPages::PicturesHandler picked) {
        ImageMultiPicker::showMultiPickerWithMax(max, false, std::move(picked));
    });
    links.editLongText.fill(
        [](const std::string& text, const std::string& placeholder, const std::string& title, bool isRequired,
            std::int32_t maxCnWords, std::weak_ptr<FormMultiInputViewControllerDelegate> delegate) {
            FormMultiInputViewController::showMultiInput(
                text, placeholder, title, isRequired, maxCnWords, std::move(delegate));
        });
}
