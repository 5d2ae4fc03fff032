#include "StandinFixture.h"

#include "kit/data/encode/Base64.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

constexpr const char* kNewPhone = "13912345678";

class StandinAccountsTest : public StandinTest {
protected:
    // Texts a code to the phone and answers it as the log shows it.
    std::string textedCode(const std::string& path, const std::string& phone)
    {
        auto reply = call(path, { { "phone", phone } });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return server().smsCodeForTesting(phone).value_or("");
    }

    // The proof pair of a checked phone.
    DataItemPtr proofFor(const std::string& path, const std::string& phone)
    {
        auto reply = call("user/validateCode", { { "phone", phone }, { "code", textedCode(path, phone) } });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo();
    }

    bool signsIn(const std::string& phone, const std::string& password)
    {
        return !call("user/login", { { "phone", phone }, { "password", password } })->hasError();
    }
};

TEST_F(StandinAccountsTest, CodesAreSixDigitsAndCheckedOnce)
{
    std::string code = textedCode("user/sendRegisterCode", kNewPhone);
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

    auto wrong
        = call("user/validateCode", { { "phone", kNewPhone }, { "code", code == "000000" ? "111111" : "000000" } });
    EXPECT_TRUE(wrong->hasError());
    EXPECT_EQ(wrong->message(), "验证码错误");

    auto accepted = call("user/validateCode", { { "phone", kNewPhone }, { "code", code } });
    ASSERT_FALSE(accepted->hasError()) << accepted->message();
    EXPECT_FALSE(accepted->detailinfo()->getString("userId").empty());
    EXPECT_EQ(accepted->detailinfo()->getString("userToken").size(), 32u);

    auto again = call("user/validateCode", { { "phone", kNewPhone }, { "code", code } });
    EXPECT_TRUE(again->hasError()) << "a code is used up once accepted";
}

TEST_F(StandinAccountsTest, CodeExpiresAfterFiveMinutes)
{
    std::string code = textedCode("user/sendRegisterCode", kNewPhone);
    server().advanceClockForTesting(std::chrono::seconds(299));
    EXPECT_EQ(server().smsCodeForTesting(kNewPhone), code) << "still alive just before five minutes";
    server().advanceClockForTesting(std::chrono::seconds(1));
    auto late = call("user/validateCode", { { "phone", kNewPhone }, { "code", code } });
    EXPECT_TRUE(late->hasError());
    EXPECT_EQ(late->message(), "验证码已过期，请重新获取");

    auto none = call("user/validateCode", { { "phone", "13700000000" }, { "code", "123456" } });
    EXPECT_EQ(none->message(), "请先获取验证码");
}

TEST_F(StandinAccountsTest, SendingCodesChecksThePhone)
{
    struct Case {
        const char* path;
        const char* phone;
        const char* message;
    };
    const std::vector<Case> cases {
        { "user/sendRegisterCode", "", "缺少参数：phone" },
        { "user/sendRegisterCode", "1391234", "手机号格式不正确" },
        { "user/sendRegisterCode", "1391234567a", "手机号格式不正确" },
        { "user/sendRegisterCode", kTeacherWangPhone, "该手机号已注册，请直接登录" },
        { "user/sendCode", kNewPhone, "该手机号尚未注册" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.phone);
        auto reply = call(c.path, { { "phone", c.phone } });
        EXPECT_TRUE(reply->hasError());
        EXPECT_EQ(reply->message(), c.message);
        EXPECT_FALSE(server().smsCodeForTesting(c.phone));
    }
}

TEST_F(StandinAccountsTest, WizardRegistrationNeedsTheProofAndSignsIn)
{
    auto proof = proofFor("user/sendRegisterCode", kNewPhone);
    auto forged = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") }, { "userToken", "forged" },
            { "password", "secret99" } });
    EXPECT_TRUE(forged->hasError());
    auto shortPassword = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") }, { "password", "12345" } });
    EXPECT_EQ(shortPassword->message(), "密码长度至少6个字符，最多20个字符");

    auto saved = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") }, { "password", "secret99" } });
    ASSERT_FALSE(saved->hasError()) << saved->message();
    EXPECT_EQ(saved->detailinfo()->getString("userId"), proof->getString("userId"));
    EXPECT_EQ(saved->detailinfo()->getString("phone"), kNewPhone);
    EXPECT_FALSE(saved->detailinfo()->getString("userToken").empty());
    EXPECT_FALSE(saved->detailinfo()->hasKey("password"));
    EXPECT_TRUE(signsIn(kNewPhone, "secret99"));

    auto twice = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") }, { "password", "secret99" } });
    EXPECT_TRUE(twice->hasError()) << "a proof makes one account";
}

TEST_F(StandinAccountsTest, IdentityRegistrationKeepsTheProfile)
{
    httplib::Params form { { "phone", kNewPhone }, { "password", "secret99" }, { "roleId", "1" }, { "skipType", "0" },
        { "nickName", "周园长" }, { "providerName", "小橡树托管中心" }, { "desc", "课后托管" } };
    auto unproven = call("user/registerUserInfo", form);
    EXPECT_TRUE(unproven->hasError()) << "no account without a checked phone";

    proofFor("user/sendRegisterCode", kNewPhone);
    auto badRole = form;
    badRole.erase("roleId");
    badRole.emplace("roleId", "9");
    EXPECT_EQ(call("user/registerUserInfo", badRole)->message(), "参数格式错误：roleId");

    auto made = call("user/registerUserInfo", form);
    ASSERT_FALSE(made->hasError()) << made->message();
    EXPECT_EQ(made->detailinfo()->getString("nickName"), "周园长");
    EXPECT_EQ(made->detailinfo()->getString("roleId"), "1");
    EXPECT_TRUE(signsIn(kNewPhone, "secret99"));
    auto users = server().recordsForTesting("users");
    ASSERT_FALSE(users.empty());
    EXPECT_EQ(users.back()->getString("providerName"), "小橡树托管中心");
}

TEST_F(StandinAccountsTest, ResetPasswordWithTheProofSignsIn)
{
    auto proof = proofFor("user/sendCode", kTeacherChenPhone);
    EXPECT_EQ(proof->getString("userId"), "10003");
    auto reset = call("user/resetPassword",
        { { "phone", kTeacherChenPhone }, { "userId", "10003" }, { "userToken", proof->getString("userToken") },
            { "password", "newpass88" } });
    ASSERT_FALSE(reset->hasError()) << reset->message();
    EXPECT_FALSE(reset->detailinfo()->getString("userToken").empty());
    EXPECT_FALSE(signsIn(kTeacherChenPhone, kDemoPassword));
    EXPECT_TRUE(signsIn(kTeacherChenPhone, "newpass88"));

    auto replay = call("user/resetPassword",
        { { "phone", kTeacherChenPhone }, { "userId", "10003" }, { "userToken", proof->getString("userToken") },
            { "password", "another88" } });
    EXPECT_TRUE(replay->hasError()) << "a proof resets once";
}

TEST_F(StandinAccountsTest, ChangePasswordChecksTheOldOneAndRenewsTheToken)
{
    auto user = login(kTeacherWangPhone);
    auto wrong = call("user/changePassword", withPair(user, { { "oldPassword", "nope" }, { "password", "fresh123" } }));
    EXPECT_EQ(wrong->message(), "原密码错误");
    auto tooShort
        = call("user/changePassword", withPair(user, { { "oldPassword", kDemoPassword }, { "password", "abc" } }));
    EXPECT_EQ(tooShort->message(), "密码长度至少6个字符，最多20个字符");

    auto changed
        = call("user/changePassword", withPair(user, { { "oldPassword", kDemoPassword }, { "password", "fresh123" } }));
    ASSERT_FALSE(changed->hasError()) << changed->message();
    const std::string token = changed->detailinfo()->getString("userToken");
    EXPECT_EQ(changed->detailinfo()->getString("userId"), "10002");
    EXPECT_NE(token, user->getString("userToken"));
    EXPECT_TRUE(isRelogin(call("user/getUserInfo", withPair(user)))) << "the old token ended";
    user->setString(token, "userToken");
    EXPECT_FALSE(call("user/getUserInfo", withPair(user))->hasError());
    EXPECT_TRUE(signsIn(kTeacherWangPhone, "fresh123"));
}

TEST_F(StandinAccountsTest, PictureCodeIsAPngCheckedOnce)
{
    auto picture = call("user/getValidateImg");
    ASSERT_FALSE(picture->hasError());
    auto bytes = decodeString(picture->detailinfo()->getString("code"));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with("\x89PNG"));
    const std::string verify = picture->detailinfo()->getString("verify");
    auto text = server().captchaTextForTesting(verify);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 4u);

    auto wrong
        = call("user/validateImgCode", { { "phone", kTeacherChenPhone }, { "code", "0000" }, { "verify", verify } });
    EXPECT_EQ(wrong->message(), "图片验证码错误，请换一张");
    auto used
        = call("user/validateImgCode", { { "phone", kTeacherChenPhone }, { "code", *text }, { "verify", verify } });
    EXPECT_TRUE(used->hasError()) << "a picture code is checked once";

    auto fresh = call("user/getValidateImg")->detailinfo();
    auto good = call("user/validateImgCode",
        { { "phone", kTeacherChenPhone }, { "code", *server().captchaTextForTesting(fresh->getString("verify")) },
            { "verify", fresh->getString("verify") } });
    EXPECT_FALSE(good->hasError()) << good->message();
}

TEST_F(StandinAccountsTest, UserTypesAreServedToASession)
{
    auto user = login(kHeadmasterPhone);
    auto types = call("dict/getUserIdentity", withPair(user));
    ASSERT_FALSE(types->hasError()) << types->message();
    ASSERT_GE(types->items()->size(), 3u);
    auto first = types->items()->getItem(0);
    EXPECT_FALSE(first->getString("id").empty());
    EXPECT_FALSE(first->getString("value").empty());
    EXPECT_FALSE(first->getString("desc").empty());
}

} // namespace
