/*
 * Connects the link slots of SharedPages to the concrete page controllers, so a view that asks for
 * a page through a slot does not need that page's header. One call fills the slots; from then on a
 * call through a slot runs a small lambda that passes the starting page and its arguments to a
 * controller's opener. The lambdas capture nothing, so they hold no state between calls and keep
 * no page alive. Some do a little more: they skip a null record, ask the opened page for its
 * comment box, or adjust a value.
 */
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
    // Must stay a reference: the slots filled below have to be the shared ones that callers reach
    // through SharedPages, not a local copy.
    auto& links = SharedPages::links();
    links.showPhotos.fill([](const FromPage& from, const DataItemArrayPtr& items, long index) {
        BigPhotoViewController::showImagesWithData(from, items, index);
    });
    links.playVideo.fill([](const FromPage& from, const std::string& url) {
        ChatVideoViewController::openChatVideoViewController(from, url);
    });
    links.showUserProfile.fill([](const FromPage& from, const std::string& userId) {
        ContactDetailViewController::openContactDetail(from, userId);
    });
    // The opener returns the page, and the comment box is requested on that object afterwards.
    // When no page comes back, the request is skipped.
    links.commentOnNews.fill([](const FromPage& from, const DataItemPtr& record) {
        // Type 1: a news post.
        if (auto page = DynamicDetailViewController::openDynamicDetailViewControllerWithType(from, 1, record))
            page->setOpenCommentInputBox(true);
    });
    links.commentOnRecipe.fill([](const FromPage& from, const DataItemPtr& record) {
        if (auto page = RecipeDetailViewController::openRecipeDetailViewController(from, record))
            page->setOpenCommentInputBox(true);
    });
    // A null record opens nothing, so a caller may pass on a lookup that found no tag.
    links.showCoursewareOfTag.fill([](const FromPage& from, const DataItemPtr& record) {
        if (record)
            CoursewareListViewController::openCoursewareListViewController(from, record);
    });
    // No record or id is involved, so the page class goes in as the template argument and the
    // starting page is the only input.
    links.showEliteSchools.fill([](const FromPage& from) {
        BaseViewController::showBaseViewControllerWithNavBar<EliteSchoolViewController>(from);
    });
    links.showEredars.fill(
        [](const FromPage& from) { BaseViewController::showBaseViewControllerWithNavBar<EredarViewController>(from); });
    links.showCoursewareDetail.fill([](const FromPage& from, const DataItemPtr& record) {
        if (record)
            CoursewareDetailViewController::openCoursewareDetailViewController(from, record);
    });
    links.showWebpage.fill([](const FromPage& from, const std::string& url, const std::string& title) {
        WebpageViewController::openUrl(from, url, title);
    });
    links.showFamilyChat.fill([](const FromPage& from, const std::string& groupId) {
        MessageChatViewController::openFamilyChat(from, groupId);
    });
    links.showClassGroupChat.fill([](const FromPage& from, const std::string& groupId, const std::string& title) {
        MessageChatViewController::openClassGroupChat(from, groupId, title);
    });
    // Opens the same page as commentOnNews, but the type comes from the caller instead of being
    // fixed at 1.
    links.commentOnDynamic.fill([](const FromPage& from, std::int32_t type, const DataItemPtr& record) {
        if (auto page = DynamicDetailViewController::openDynamicDetailViewControllerWithType(from, type, record))
            page->setOpenCommentInputBox(true);
    });
    links.showPersonalHome.fill([](const FromPage& from, const std::string& userId) {
        PersonalHomeViewController::openPersonalHome(from, userId);
    });
    links.commentOnSquarePost.fill([](const FromPage& from, const DataItemPtr& record) {
        if (auto page = SquareDetailViewController::openSquareDetail(from, record))
            page->setOpenCommentInputBox(true);
    });
    // The handler arrives by value and is moved on, so the picker receives the callback itself and
    // nothing stays behind in the link.
    links.pickPicture.fill([](const FromPage& from, SharedPages::PictureHandler picked) {
        ImagePicker::showNormalPicker(from, std::move(picked));
    });
    links.pickCroppedPicture.fill([](const FromPage& from, double rate, SharedPages::PictureHandler picked) {
        // The rate can be set only once the picker exists, so it follows the call that shows it. A
        // rate that is not above zero becomes 1: 0.75 stays 0.75, while 0 and -2 both give 1.
        if (auto picker = ImagePicker::showCropImagePicker(from, std::move(picked)))
            picker->setCroppingRate(rate > 0 ? rate : 1);
    });
    links.pickPictures.fill([](const FromPage& from, long max, SharedPages::PicturesHandler picked) {
        ImageMultiPicker::showMultiPickerWithMax(from, max, false, std::move(picked));
    });
    // The delegate travels as a weak pointer, so opening the editor through this link does not by
    // itself keep the delegate alive; its owner must do that for as long as it wants the result.
    links.editLongText.fill(
        [](const FromPage& from, const std::string& text, const std::string& placeholder, const std::string& title,
            bool isRequired, std::int32_t maxCnWords, std::weak_ptr<FormMultiInputViewControllerDelegate> delegate) {
            FormMultiInputViewController::showMultiInput(
                from, text, placeholder, title, isRequired, maxCnWords, std::move(delegate));
        });
}
