#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/register/ChooseIdentityViewController.h"
#include "teacher/pages/register/PerfectDataViewController.h"
#include "teacher/pages/register/SettingPassordViewController.h"
#include "teacher/pages/register/UserMyRegisterViewController.h"
#include "teacher/pages/register/UserTypePickListCell.h"
#include "teacher/pages/register/UserTypePickViewController.h"

#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/image/ImageBtn.h"
#include "shared/pages/common/ProviderDictViewController.h"

#include "../ShellPageTest.h"

namespace {

using namespace ui::testing;
using testing_support::ScriptedService;

class RegistrationWithIdentityTest : public testing_support::ShellPageTest {
protected:
    void answer(const std::string& path, const std::string& json)
    {
        auto sent = service().sent(path);
        ASSERT_FALSE(sent.empty()) << path;
        ScriptedService::answer(sent.back(), DataResult::fromJSONString(json));
        settle();
        advance(kAnimationSeconds);
    }

    // Page 1 to the identity choice with a checked code.
    std::shared_ptr<ChooseIdentityViewController> toIdentity()
    {
        auto page = open<UserMyRegisterViewController>(true);
        fill(*page->phoneField(), " 13912345678 ");
        fill(*page->codeField(), "123456");
        EXPECT_TRUE(tap(*page->registerButton()));
        answer("user/validateCode",
            R"({"result":true,"message":"验证成功","detailinfo":{"userId":"90001","userToken":"p"}})");
        return front<ChooseIdentityViewController>();
    }

    // The identity chosen, on the profile page.
    std::shared_ptr<PerfectDataViewController> toProfile(int role)
    {
        auto identity = toIdentity();
        EXPECT_NE(identity, nullptr);
        if (!identity)
            return nullptr;
        EXPECT_TRUE(tap(*identity->roleButton(std::size_t(role - 1))));
        EXPECT_TRUE(tap(*identity->nextButton()));
        settle();
        advance(kAnimationSeconds);
        return front<PerfectDataViewController>();
    }

    // Picks a picture in the row of the key, as the picture row does.
    static void pickPicture(PerfectDataViewController& page, const std::string& key)
    {
        auto section = page.formView()->formSection();
        for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i) {
            auto row = section->getItem(i);
            if (DataItemFormData::formKey(*row) != key)
                continue;
            auto canvas = ui::ImageCanvas::create({ 640, 640 }, 1, true);
            DataItemFormData::setCellImage(*row, canvas->image());
            DataItemFormData::setFormValue(*row, "640x640");
            page.onCellImageChanged(row);
            return;
        }
        ADD_FAILURE() << "no row " << key;
    }

    static std::vector<std::string> rowKeys(PerfectDataViewController& page)
    {
        std::vector<std::string> keys;
        auto section = page.formView()->formSection();
        for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i) {
            auto row = section->getItem(i);
            if (!DataItemFormData::isSection(*row))
                keys.push_back(DataItemFormData::formKey(*row));
        }
        return keys;
    }
};

TEST_F(RegistrationWithIdentityTest, PhoneAndCodeOpenTheIdentityChoice)
{
    auto page = open<UserMyRegisterViewController>(true);
    EXPECT_EQ(page->title(), "注册");
    EXPECT_TRUE(page->codeButton()->isEnabled()) << "enabled before any typing";
    ASSERT_TRUE(tap(*page->codeButton()));
    EXPECT_EQ(shownTip(), "请输入手机号");
    EXPECT_TRUE(service().sent("user/sendRegisterCode").empty());

    fill(*page->phoneField(), " 13912345678 ");
    ASSERT_TRUE(tap(*page->codeButton()));
    EXPECT_EQ(shownTip(), "处理中,请等待...");
    EXPECT_EQ(ScriptedService::field(service().sent("user/sendRegisterCode").back(), "phone"), "13912345678");
    answer("user/sendRegisterCode", R"({"result":true,"message":"验证码已发送，请查收短信"})");
    EXPECT_EQ(page->codeButton()->currentTitle(), "重新获取(59)");
    advance(1);
    EXPECT_EQ(page->codeButton()->currentTitle(), "重新获取(58)");
    fill(*page->phoneField(), "139");
    EXPECT_TRUE(page->codeButton()->isEnabled()) << "typing enables the button for the rest of the second";
    advance(1);
    EXPECT_FALSE(page->codeButton()->isEnabled());
    advance(57);
    EXPECT_EQ(page->codeButton()->currentTitle(), "发送验证码") << "not the first title";
    EXPECT_TRUE(page->codeButton()->isEnabled());

    fill(*page->phoneField(), "13912345678");
    ASSERT_TRUE(tap(*page->registerButton()));
    EXPECT_EQ(shownTip(), "请输入验证码");
    fill(*page->codeField(), "111111");
    ASSERT_TRUE(tap(*page->registerButton()));
    answer("user/validateCode", R"({"result":false,"hasError":true,"message":"验证码错误"})");
    EXPECT_EQ(shownTip(), "验证码错误");
    EXPECT_EQ(front<UserMyRegisterViewController>(), page);

    ASSERT_TRUE(tap(*page->agreementButton()));
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(shownPage()->title(), "用户服务协议");
}

TEST_F(RegistrationWithIdentityTest, RoleButtonsChooseOneAtATime)
{
    auto identity = toIdentity();
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->phone(), "13912345678");
    EXPECT_EQ(identity->title(), "请选择身份");
    EXPECT_FALSE(identity->nextButton()->isEnabled());
    ASSERT_TRUE(tap(*identity->roleButton(0)));
    EXPECT_EQ(identity->roleId(), 1);
    EXPECT_TRUE(identity->nextButton()->isEnabled());
    ASSERT_TRUE(tap(*identity->roleButton(2)));
    EXPECT_EQ(identity->roleId(), 3);
    EXPECT_FALSE(identity->roleButton(0)->isSelected());
    ASSERT_TRUE(tap(*identity->roleButton(2)));
    EXPECT_FALSE(identity->nextButton()->isEnabled()) << "deselecting the chosen role";
    EXPECT_EQ(identity->roleId(), 3);
    ASSERT_TRUE(tap(*identity->nextButton()));
    EXPECT_EQ(front<ChooseIdentityViewController>(), identity);
}

TEST_F(RegistrationWithIdentityTest, EachIdentityHasItsRowsAndRecord)
{
    struct Case {
        int role;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases {
        { 1, { "headImgUrl", "nickName", "sex", "providerName", "businessImgUrl", "desc" } },
        { 2, { "headImgUrl", "nickName", "sex", "providerName" } },
        { 3, { "headImgUrl", "nickName", "sex", "providerName", "desc" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        service().clear();
        auto profile = toProfile(c.role);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->title(), "完善资料");
        EXPECT_EQ(rowKeys(*profile), c.rows);

        pickPicture(*profile, "headImgUrl");
        auto uploads = service().sent("upload/getImageUrl");
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(ScriptedService::field(uploads[0], "type"), "8");
        // Nobody is signed in: the checked phone's proof pair goes instead.
        EXPECT_EQ(ScriptedService::field(uploads[0], "userId"), "90001");
        EXPECT_EQ(ScriptedService::field(uploads[0], "userToken"), "p");
        ScriptedService::answer(uploads[0],
            DataResult::fromJSONString(R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/img/head.png"}})"));
        if (c.role == 1) {
            pickPicture(*profile, "businessImgUrl");
            auto licence = service().sent("upload/getImageUrl").back();
            EXPECT_EQ(ScriptedService::field(licence, "type"), "3");
            EXPECT_EQ(ScriptedService::field(licence, "userToken"), "p");
            ScriptedService::answer(licence,
                DataResult::fromJSONString(
                    R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/img/lic.png"}})"));
        }
        profile->formData()->setString(std::string("周老师"), "nickName");
        if (c.role == 2) {
            profile->onPickedProviderDict(
                DataItem::fromDictionary({ { "id", "8001" }, { "value", "童画美术工作室" } }));
            EXPECT_EQ(rowKeys(*profile), c.rows) << "rebuilt rows";
        } else {
            profile->formData()->setString(std::string("小橡树托管"), "providerName");
            profile->formData()->setString(std::string("课后托管和作业辅导"), "desc");
        }
        ASSERT_TRUE(tap(*profile->nextButton()));
        settle();
        advance(kAnimationSeconds);
        auto password = front<SettingPassordViewController>();
        ASSERT_NE(password, nullptr);
        auto record = password->postItem();
        EXPECT_EQ(record->getString("phone"), "13912345678");
        EXPECT_EQ(record->getString("userId"), "90001") << "the proof of the checked phone";
        EXPECT_EQ(record->getString("userToken"), "p");
        EXPECT_EQ(record->getInt("roleId"), c.role);
        EXPECT_EQ(record->getInt("skipType"), 0);
        EXPECT_EQ(record->getString("nickName"), "周老师");
        EXPECT_EQ(record->getString("image"), "http://127.0.0.1/img/head.png");
        EXPECT_FALSE(record->hasKey("headImgUrl")) << "the picture's size never goes as an address";
        EXPECT_EQ(record->hasKey("businessImg"), c.role == 1);
        EXPECT_EQ(record->getString("providerId"), c.role == 2 ? "8001" : "");
        EXPECT_EQ(record->getString("providerName"), c.role == 2 ? "童画美术工作室" : "小橡树托管");

        fill(*password->passwordField(), " secret99 ");
        fill(*password->confirmField(), "secret99");
        ASSERT_TRUE(tap(*password->confirmButton()));
        EXPECT_EQ(shownTip(), "处理中,请等待...");
        auto sent = service().sent("user/registerUserInfo");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(ScriptedService::field(sent[0], "password"), "secret99");
        EXPECT_EQ(ScriptedService::field(sent[0], "roleId"), std::to_string(c.role));
        EXPECT_EQ(ScriptedService::field(sent[0], "userId"), "90001");
        EXPECT_EQ(ScriptedService::field(sent[0], "userToken"), "p");
        answer("user/registerUserInfo",
            R"({"result":true,"message":"注册成功","detailinfo":{"userId":"90001","userToken":"live","nickName":"周老师"}})");
        EXPECT_TRUE(UserInfo::hasLogined());
        EXPECT_EQ(UserInfo::userToken(), "live");
        EXPECT_EQ(UserInfo::userPass(), "") << "this road stores no password";
        UserInfo::setUserLogout();
        settle();
        navigation()->popToRootViewController(false);
        settle();
    }
}

TEST_F(RegistrationWithIdentityTest, ProfileChecksUploadsAndSkip)
{
    auto profile = toProfile(2);
    ASSERT_NE(profile, nullptr);
    pickPicture(*profile, "headImgUrl");
    profile->formData()->setString(std::string("周老师"), "nickName");
    ASSERT_TRUE(tap(*profile->nextButton()));
    auto alert = UIConfirmView::currentConfirm();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(find(*alert, "请输入机构名称"), nullptr) << "no organisation picked";
    Tips::hiddenAllTips();

    // A failed upload says why; the row still shows the picture and counts as filled.
    ScriptedService::answer(service().sent("upload/getImageUrl").back(),
        DataResult::fromJSONString(R"({"result":false,"hasError":true,"message":"上传失败"})"));
    EXPECT_EQ(shownTip(), "上传失败");
    EXPECT_EQ(profile->formData()->getFormValue("headImgUrl"), "640x640");

    // The uploads are not awaited: the record goes on without the address.
    pickPicture(*profile, "headImgUrl");
    profile->onPickedProviderDict(DataItem::fromDictionary({ { "id", "8001" }, { "value", "童画美术工作室" } }));
    ASSERT_TRUE(tap(*profile->nextButton()));
    settle();
    advance(kAnimationSeconds);
    auto early = front<SettingPassordViewController>();
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->postItem()->hasKey("image"));
    EXPECT_EQ(early->postItem()->getString("providerId"), "8001");
    early->closeViewController();
    advance(kAnimationSeconds);
    ASSERT_EQ(front<PerfectDataViewController>(), profile);

    ASSERT_TRUE(tap(*profile->skipButton()));
    settle();
    advance(kAnimationSeconds);
    auto password = front<SettingPassordViewController>();
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->postItem()->getInt("skipType"), 1);
    EXPECT_FALSE(password->postItem()->hasKey("providerId"));
    EXPECT_FALSE(password->postItem()->hasKey("headImgUrl")) << "a skip sends no picture's size either";

    // The confirm button starts enabled; the checks come in order.
    EXPECT_TRUE(password->confirmButton()->isEnabled());
    struct Case {
        const char* password;
        const char* confirm;
        const char* tip;
    };
    const Case cases[] = {
        { "", "", "新密码不能为空" },
        { "secret99", " ", "确认密码不能为空" },
        { "secret99", "secret98", "两次密码输入不一致" },
    };
    for (const auto& c : cases) {
        password->passwordField()->setText(c.password);
        password->confirmField()->setText(c.confirm);
        ASSERT_TRUE(tap(*password->confirmButton()));
        EXPECT_EQ(shownTip(), c.tip);
    }
    EXPECT_TRUE(service().sent("user/registerUserInfo").empty());

    // A reply that claims success without a session logs nobody in.
    password->passwordField()->setText("secret99");
    password->confirmField()->setText("secret99");
    ASSERT_TRUE(tap(*password->confirmButton()));
    answer("user/registerUserInfo", R"({"result":true,"message":"注册成功","detailinfo":{"nickName":"周老师"}})");
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(shownTip(), "服务器小弟开小差，返回数据格式不正确");
    EXPECT_EQ(front<SettingPassordViewController>(), password) << "the page stays for another try";

    // Back from the password page finds the profile as it was.
    password->closeViewController();
    advance(kAnimationSeconds);
    EXPECT_EQ(front<PerfectDataViewController>(), profile);
    EXPECT_EQ(profile->formData()->getFormValue("nickName"), "周老师");
}

// An institution teacher picks the institution before the account exists:
// the search goes with the checked phone's proof pair, and a relogin reply
// to it (nobody is signed in to be sent back) leaves every page and what
// was typed.
TEST_F(RegistrationWithIdentityTest, TheInstitutionSearchGoesWithTheProofAndARefusalKeepsTheForm)
{
    auto profile = toProfile(2);
    ASSERT_NE(profile, nullptr);
    profile->formData()->setString(std::string("周老师"), "nickName");
    auto section = profile->formView()->formSection();
    int providerRow = -1;
    for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i)
        if (DataItemFormData::formKey(*section->getItem(i)) == "providerName")
            providerRow = static_cast<int>(i);
    ASSERT_GE(providerRow, 0);
    profile->selectedIndexPath(*profile->formView(), ui::IndexPath::forRow(providerRow, 0));
    settle();
    advance(kAnimationSeconds);
    auto picker = front<ProviderDictViewController>();
    ASSERT_NE(picker, nullptr);
    auto searches = service().sent("dict/getProviderName");
    ASSERT_FALSE(searches.empty());
    EXPECT_EQ(ScriptedService::field(searches.back(), "userId"), "90001");
    EXPECT_EQ(ScriptedService::field(searches.back(), "userToken"), "p");

    answer("dict/getProviderName", R"({"result":false,"hasError":true,"status":-2,"message":"请重新登录"})");
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(front<ProviderDictViewController>(), picker) << "the picker stays";
    picker->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(front<PerfectDataViewController>(), profile);
    EXPECT_EQ(profile->formData()->getFormValue("nickName"), "周老师") << "what was typed stays";
}

class UserTypePickTest : public RegistrationWithIdentityTest, public UserTypePickViewControllerDelegate {
protected:
    void onUserTypePickViewController(UserTypePickViewController&, const DataItemPtr& item) override { picked = item; }
    DataItemPtr picked;
};

TEST_F(UserTypePickTest, TicksOneTypeAndHandsItBack)
{
    service().reply("dict/getUserIdentity",
        R"({"result":true,"items":[{"id":"1","value":"机构负责人","desc":"培训机构的创办人或校长，可发布课程、管理老师和学员，也可以查看机构的订单和学员的出勤情况"},{"id":"2","value":"机构老师","desc":""}]})");
    auto holder = std::make_shared<int>(0);
    std::shared_ptr<UserTypePickViewControllerDelegate> alive(
        holder, static_cast<UserTypePickViewControllerDelegate*>(this));
    auto page = openWith([&] { return UserTypePickViewController::openWidthDelegate(shownPage(), alive, "9"); });
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(page->title(), "选择身份");
    EXPECT_FALSE(page->isDoneEnabled()) << "no entry matches the picked id";
    auto list = page->listView();
    list->layoutIfNeeded();
    auto cells = findAll<UserTypePickListCell>(*list);
    ASSERT_EQ(cells.size(), 2u);
    const double h14 = ui::TextMetrics::lineHeight(ui::Font::systemFont(14));
    EXPECT_GT(UserTypePickListCell::heightForCell(*list, { 0, 1 }), 44);
    EXPECT_EQ(UserTypePickListCell::heightForCell(*list, { 0, 2 }), std::max(44.0, std::ceil(h14 + 30)));

    auto teacherRow = find<UserTypePickListCell>(
        *list, [](UserTypePickListCell& cell) { return cell.nameLabel()->text() == "机构老师"; });
    ASSERT_NE(teacherRow, nullptr);
    EXPECT_EQ(teacherRow->checkBox()->image(), ImageBtn::checkbox_unchecked());
    // A row without a description centres its name beside the centred box.
    teacherRow->layoutIfNeeded();
    EXPECT_NEAR(teacherRow->nameLabel()->frame().midY(), teacherRow->checkBox()->frame().midY(), 0.01);
    ASSERT_TRUE(tap(*teacherRow));
    EXPECT_TRUE(page->isDoneEnabled());
    page->submitData();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->getString("id"), "2");
    advance(kAnimationSeconds);
    const auto& stack = navigation()->viewControllers();
    EXPECT_EQ(std::find(stack.begin(), stack.end(), page), stack.end()) << "closed after the pick";
}

} // namespace
