// Publishing campus news and activities: the rows of each kind, what is
// refused before sending, the request each sends, the notification and the
// closing after a success, a failure keeping the draft, the teacher switch,
// and a picture upload that fails without losing what was typed.

#include "teacher/pages/dynamic/PublishActivityViewController.h"

#include "../../../shared/pages/media/MediaTestSupport.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormMultiImageCell.h"
#include "shared/form/cell/FormSwitchCell.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/ImageAddGridView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/classselector/ClassSelector.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;
constexpr auto publishField = &ScriptedService::field;

constexpr const char* kActivitySavePath = "activity/saveActivity";
constexpr const char* kUploadPath = "upload/getImageUrl";

class PublishActivityTest : public testing_support::PageTest {
protected:
    PublishActivityTest() { signIn(testing_support::demo::kTeacherWangPhone); }
    ~PublishActivityTest() override
    {
        waitFor([] { return false; }, 2.0);
    }

    std::shared_ptr<PublishActivityViewController> openPublish(std::int32_t type)
    {
        return openWith(
            [type] { return PublishActivityViewController::openPublishActivityViewController(shownPage(), type); });
    }
    static std::vector<std::string> rowKeys(PublishActivityViewController& page)
    {
        std::vector<std::string> keys;
        auto rows = page.listView()->formSection()->listData()->items();
        for (std::size_t i = 0; rows && i < rows->size(); ++i)
            keys.push_back(DataItemFormData::isSection(*rows->getItem(i))
                    ? "<blank>"
                    : DataItemFormData::formKey(*rows->getItem(i)));
        return keys;
    }
    std::vector<ApiRequest> saves() { return service().sent(kActivitySavePath); }
};

TEST_F(PublishActivityTest, EachKindHasItsTitleAndRows)
{
    auto news = openPublish(PublishActivityViewController::kTypeNews);
    EXPECT_EQ(news->title(), "发布新闻");
    EXPECT_EQ(rowKeys(*news), (std::vector<std::string> { "title", "messageContent", "imgUrls", "<blank>" }));
    EXPECT_EQ(news->submitButton()->title(ui::ControlState::Normal).value_or(""), "确认发布");

    auto activity = openPublish(PublishActivityViewController::kTypeActivity);
    EXPECT_EQ(activity->title(), "发布活动");
    EXPECT_EQ(rowKeys(*activity),
        (std::vector<std::string> { "title", "messageContent", "imgUrls", "startDateStr", "enrollEndDateStr",
            "headCount", "classFlag", "teacherFlag", "<blank>" }));
    EXPECT_TRUE(activity->sendToTeacher());
}

TEST_F(PublishActivityTest, WhatIsMissingIsRefusedBeforeSending)
{
    struct Case {
        std::string title, text, pictures, tip;
    };
    const std::vector<Case> cases = {
        { "运动会", "", "", "文字和图片至少应填一项" },
        { "", "", "", "文字和图片至少应填一项" },
        { "", "正文", "", "请填写标题" },
        { "", "", "http://127.0.0.1/img/a.png", "请填写标题" },
    };
    auto page = openPublish(PublishActivityViewController::kTypeNews);
    for (const auto& c : cases) {
        page->formData()->setString(c.title, "title");
        page->formData()->setString(c.text, "messageContent");
        page->formData()->setString(c.pictures, "imgUrls");
        page->onSubmit();
        settle();
        EXPECT_EQ(shownTip(), c.tip) << c.title << "|" << c.text << "|" << c.pictures;
        EXPECT_TRUE(saves().empty());
        advance(3);
    }
}

TEST_F(PublishActivityTest, NewsSendsItsFieldsAnnouncesAndCloses)
{
    struct Case {
        std::string text, pictures;
    };
    const std::vector<Case> cases = {
        { "", "http://127.0.0.1/img/up-1.png,http://127.0.0.1/img/up-2.png" },
        { "全校师生齐上阵。", "" },
    };
    int news = 0;
    int activities = 0;
    auto& centre = os::Environment::current().notificationCenter();
    auto newsToken = centre.addObserver("DynamicPublishSuccessNotify", nullptr, [&news](const auto&) { ++news; });
    auto activityToken
        = centre.addObserver("ActivityPublishSuccessNotify", nullptr, [&activities](const auto&) { ++activities; });
    service().reply(kActivitySavePath, R"({"result":true,"message":"发布成功"})");
    for (const auto& c : cases) {
        auto before = navigation()->topViewController();
        auto page = openPublish(PublishActivityViewController::kTypeNews);
        page->formData()->setString("秋季运动会", "title");
        page->formData()->setString(c.text, "messageContent");
        page->formData()->setString(c.pictures, "imgUrls");
        page->onSubmit();
        EXPECT_EQ(shownTip(), "处理中，请稍等...");
        settle();
        ASSERT_FALSE(saves().empty());
        const ApiRequest sent = saves().back();
        EXPECT_EQ(publishField(sent, "type"), "1");
        EXPECT_EQ(publishField(sent, "title"), "秋季运动会");
        EXPECT_EQ(publishField(sent, "messageContent"), c.text);
        EXPECT_EQ(publishField(sent, "imgUrls"), c.pictures);
        EXPECT_EQ(publishField(sent, "teacherFlag"), "1");
        EXPECT_EQ(publishField(sent, "classList"), "<none>");
        EXPECT_EQ(publishField(sent, "startDateStr"), "");
        EXPECT_EQ(publishField(sent, "enrollEndDateStr"), "");
        EXPECT_EQ(publishField(sent, "headCount"), "");
        EXPECT_EQ(publishField(sent, "schoolId"), UserInfo::schoolId());
        EXPECT_EQ(shownTip(), "发布成功");
        advance(1);
        EXPECT_EQ(navigation()->topViewController(), before);
    }
    EXPECT_EQ(news, 2);
    EXPECT_EQ(activities, 0);
}

TEST_F(PublishActivityTest, AnActivitySendsItsDatesPlacesClassesAndTheTeacherSwitch)
{
    int activities = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        "ActivityPublishSuccessNotify", nullptr, [&activities](const auto&) { ++activities; });
    auto page = openPublish(PublishActivityViewController::kTypeActivity);
    page->formData()->setString("亲子运动会", "title");
    page->formData()->setString("欢迎家长报名。", "messageContent");
    page->formData()->setString("2027-04-02", "startDateStr");
    page->formData()->setString("2027-03-30", "enrollEndDateStr");
    page->formData()->setString("30", "headCount");

    // The switch row turned off: the teachers do not get it.
    page->listView()->layoutIfNeeded();
    auto toggle = ui::testing::find<FormSwitchCell>(*page->listView());
    ASSERT_TRUE(toggle);
    auto switchRow = toggle->detail();
    DataItemFormData::setChecked(*switchRow, false);
    page->switchValueDidChange(switchRow);
    EXPECT_FALSE(page->sendToTeacher());

    service().reply(kActivitySavePath, R"({"result":false,"message":"报名截止时间不能晚于活动开始时间"})");
    page->onSubmit();
    settle();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(publishField(saves()[0], "type"), "2");
    EXPECT_EQ(publishField(saves()[0], "teacherFlag"), "0");
    EXPECT_EQ(publishField(saves()[0], "classList"), "<none>") << "no classes picked: the key is left out";
    EXPECT_EQ(publishField(saves()[0], "startDateStr"), "2027-04-02");
    EXPECT_EQ(publishField(saves()[0], "enrollEndDateStr"), "2027-03-30");
    EXPECT_EQ(publishField(saves()[0], "headCount"), "30");
    EXPECT_EQ(shownTip(), "报名截止时间不能晚于活动开始时间");
    advance(1);
    EXPECT_EQ(navigation()->topViewController(), page) << "a refusal keeps the page and every value";
    EXPECT_EQ(page->formData()->getFormValue("title"), "亲子运动会");
    EXPECT_EQ(page->formData()->getFormValue("headCount"), "30");
    EXPECT_EQ(activities, 0);

    page->selectorIds("3001,3002");
    service().unscript(kActivitySavePath);
    service().reply(kActivitySavePath, R"({"result":true,"message":"发布成功"})");
    page->onSubmit();
    settle();
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(publishField(saves()[1], "classList"), "3001,3002");
    advance(1);
    EXPECT_EQ(activities, 1);
    EXPECT_NE(navigation()->topViewController(), page);
}

TEST_F(PublishActivityTest, ThePublishRequestIsNotTracked)
{
    auto page = openPublish(PublishActivityViewController::kTypeNews);
    page->formData()->setString("秋季运动会", "title");
    page->formData()->setString("正文", "messageContent");
    page->onSubmit();
    page->onSubmit();
    settle();
    EXPECT_EQ(saves().size(), 2u) << "each tap sends; the spinner tip stays until a reply";
}

TEST_F(PublishActivityTest, WithoutALoginNothingIsSent)
{
    auto page = openPublish(PublishActivityViewController::kTypeNews);
    UserInfo::setUserLogout();
    page->formData()->setString("秋季运动会", "title");
    page->formData()->setString("正文", "messageContent");
    page->onSubmit();
    settle();
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(navigation()->topViewController(), page);
}

TEST_F(PublishActivityTest, PicturesUploadAsAddedAndAFailedUploadKeepsTheDraft)
{
    auto page = openPublish(PublishActivityViewController::kTypeNews);
    page->formData()->setString("秋季运动会", "title");
    page->formData()->setString("全校师生齐上阵。", "messageContent");
    page->listView()->layoutIfNeeded();
    auto cell = ui::testing::find<FormMultiImageCell>(*page->listView());
    ASSERT_TRUE(cell);
    auto grid = cell->gridView();

    grid->onImagePickerAddImage(DataBytes { 1, 2, 3 });
    ASSERT_TRUE(waitFor([&] { return service().sent(kUploadPath).size() == 1; }, 2));
    EXPECT_EQ(publishField(service().sent(kUploadPath)[0], "type"), "5");
    ScriptedService::answer(service().sent(kUploadPath)[0],
        DataResult::fromJSONString(
            R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/img/up-1.png","thumbnailUrl":"http://127.0.0.1/img/up-1.png?s"}})"));
    settle();
    advance(3);

    grid->onImagePickerAddImage(DataBytes { 4, 5, 6 });
    ASSERT_TRUE(waitFor([&] { return service().sent(kUploadPath).size() == 2; }, 2));
    ScriptedService::answer(
        service().sent(kUploadPath)[1], DataResult::fromJSONString(R"({"result":false,"message":"图片上传失败"})"));
    settle();
    EXPECT_EQ(shownTip(), "图片上传失败");
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(page->formData()->getFormValue("title"), "秋季运动会");
    EXPECT_EQ(page->formData()->getFormValue("messageContent"), "全校师生齐上阵。");
    EXPECT_EQ(page->formData()->getFormValue("imgUrls"), "http://127.0.0.1/img/up-1.png");
    advance(3);

    service().reply(kActivitySavePath, R"({"result":true,"message":"发布成功"})");
    page->onSubmit();
    settle();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(publishField(saves()[0], "imgUrls"), "http://127.0.0.1/img/up-1.png") << "only the uploaded picture";
}

TEST_F(PublishActivityTest, TheClassRowOpensThePickerWhoseChoiceIsSent)
{
    auto page = openPublish(PublishActivityViewController::kTypeActivity);
    auto rows = page->listView()->formSection()->listData()->items();
    std::size_t classRow = 0;
    while (classRow < rows->size() && DataItemFormData::formKey(*rows->getItem(classRow)) != "classFlag")
        ++classRow;
    ASSERT_LT(classRow, rows->size());
    page->selectedIndexPath(*page->listView(), { 0, int(classRow) });
    settle();
    auto picker = ui::testing::find<ClassSelector>(*window());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(service().answerLatest("activity/getClassList",
        DataResult::fromJSONString(R"({"result":true,"items":[{"id":"2001","value":"青禾实验小学","list":[
            {"id":"301","value":"一年级(1)班"},{"id":"302","value":"一年级(2)班"}]}]})")));
    settle();
    picker->onOK();
    settle();
    EXPECT_EQ(page->classIds().value_or("<none>"), "301,302");

    page->formData()->setString("冬至包饺子", "title");
    page->formData()->setString("欢迎家长一起来。", "messageContent");
    service().reply(kActivitySavePath, R"({"result":true,"message":"发布成功"})");
    page->onSubmit();
    settle();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(publishField(saves()[0], "classList"), "301,302");
}

} // namespace
