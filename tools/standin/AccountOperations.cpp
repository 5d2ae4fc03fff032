// Accounts: SMS codes, registration, the picture code of the password reset,
// password reset and change, and the user types a profile may name.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "PngPicture.h"
#include "SessionStore.h"
#include "SmsCodeStore.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/encode/Base64.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/services/PhoneNumber.h"
#include "shared/api/ApiPaths.h"

#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Access = OperationTable::Access;

constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 20;
constexpr const char* kPasswordRule = "密码长度至少6个字符，最多20个字符";
constexpr const char* kProofExpired = "手机验证已失效，请重新获取验证码";
constexpr const char* kCodeRefused = "验证码错误或已失效，请重新获取";
constexpr const char* kTooManyCodes = "验证码发送过于频繁，请一小时后再试";

bool isPhoneNumber(const std::string& phone)
{
    if (phone.size() != 11 || phone[0] != '1')
        return false;
    for (char c : phone) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The phone of a request in its one form (services::PhoneNumber), or the
// reply that refuses it: codes, proofs and accounts are kept by that form,
// so a number typed one way is the same account typed another.
std::optional<DataResultPtr> phoneError(const std::string& phone)
{
    if (phone.empty())
        return ApiReply::failure("缺少参数：phone");
    if (!isPhoneNumber(phone))
        return ApiReply::failure("手机号格式不正确");
    return std::nullopt;
}

std::optional<DataResultPtr> passwordError(const std::string& password)
{
    if (password.empty())
        return ApiReply::failure("缺少参数：password");
    // Counted in characters, as the rule reads.
    std::size_t length = 0;
    for (unsigned char c : password)
        length += (c & 0xc0) != 0x80;
    if (length < kMinPassword || length > kMaxPassword)
        return ApiReply::failure(kPasswordRule);
    return std::nullopt;
}

// The demo's text message: the code goes to the stand-in's log, where the
// person trying the demo reads it. A phone sent its codes of the hour is
// sent none.
DataResultPtr textCode(ApiCall& call, const std::string& phone)
{
    auto code = call.codes.issue(phone);
    if (!code)
        return ApiReply::failure(kTooManyCodes);
    std::fprintf(stderr, "standin: SMS to %s: 验证码 %s，%lld分钟内有效\n", phone.c_str(), code->c_str(),
        static_cast<long long>(SmsCodeStore::kCodeLifetime.count() / 60));
    return ApiReply::success("验证码已发送，请查收短信");
}

DataResultPtr sendRegisterCode(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    if (auto error = phoneError(phone))
        return *error;
    if (call.school.userByPhone(phone))
        return ApiReply::failure("该手机号已注册，请直接登录");
    return textCode(call, phone);
}

DataResultPtr sendCode(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    if (auto error = phoneError(phone))
        return *error;
    if (!call.school.userByPhone(phone))
        return ApiReply::failure("该手机号尚未注册");
    return textCode(call, phone);
}

// An accepted code answers a proof of the phone: the account's id (or one
// kept for the account about to be made) and a token good for one
// registration or reset.
DataResultPtr validateCode(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    const std::string code = NSStringMisc::trim(call.param("code"));
    if (auto error = phoneError(phone))
        return *error;
    if (code.empty())
        return ApiReply::failure("缺少参数：code");
    // A wrong code, an expired one, one voided by wrong tries and none sent
    // are one answer.
    if (call.codes.check(phone, code) != SmsCodeStore::Check::Accepted)
        return ApiReply::failure(kCodeRefused);
    std::string userId;
    auto account = call.school.userByPhone(phone);
    if (account)
        userId = account->getString("userId");
    else if (userId = call.codes.proofUserId(phone); userId.empty())
        userId = call.school.nextId();
    auto proof = DataItem::create();
    proof->setString(userId, "userId");
    proof->setString(call.codes.grantProof(phone, userId, !account), "userToken");
    return ApiReply::detail(proof, "验证成功");
}

// The new account's record as the service answers a login.
DataResultPtr signedIn(ApiCall& call, const DataItemPtr& user, const std::string& message)
{
    auto record = call.school.publicRecord(*user);
    record->setString(call.sessions.open(user->getString("userId")), "userToken");
    return ApiReply::detail(record, message);
}

DataItemPtr newUser(ApiCall& call, const std::string& userId, const std::string& phone, const std::string& password)
{
    auto user = DataItem::create();
    user->setString(userId, "userId");
    user->setString(phone, "phone");
    user->setString(password, "password");
    user->setString("用户" + phone.substr(phone.size() - 4), "nickName");
    user->setString("", "realName");
    user->setString("", "roleId");
    user->setString("", "headImgUrl");
    // No school until the service joins the account to one.
    user->setString("", "schoolId");
    user->setDataItemArray(DataItemArray::create(), "noDisturbTimes");
    call.school.collection("users")->addObject(user);
    return user;
}

// Registration wizard: the password after the code check, with its proof.
DataResultPtr savePassword(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    const std::string password = call.param("password");
    if (auto error = phoneError(phone))
        return *error;
    if (auto error = passwordError(password))
        return *error;
    if (!call.codes.hasProof(phone, call.param("userId"), call.param("userToken")))
        return ApiReply::failure(kProofExpired);
    if (call.school.userByPhone(phone))
        return ApiReply::failure("该手机号已注册，请直接登录");
    call.codes.dropProof(phone);
    auto user = newUser(call, call.param("userId"), phone, password);
    return signedIn(call, user, "注册成功");
}

// Registration with an identity: the whole account in one request, for a
// phone whose code was checked a moment ago.
DataResultPtr registerUserInfo(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    const std::string password = call.param("password");
    const std::string roleId = call.param("roleId");
    if (auto error = phoneError(phone))
        return *error;
    if (auto error = passwordError(password))
        return *error;
    if (roleId.empty())
        return ApiReply::failure("缺少参数：roleId");
    if (roleId != "1" && roleId != "2" && roleId != "3")
        return ApiReply::failure("参数格式错误：roleId");
    // The number is registered by whoever checked its code: the proof pair
    // of that check, spent here.
    const std::string userId = call.param("userId");
    if (!call.codes.hasProof(phone, userId, call.param("userToken")))
        return ApiReply::failure(kProofExpired);
    if (call.school.userByPhone(phone))
        return ApiReply::failure("该手机号已注册，请直接登录");
    call.codes.dropProof(phone);
    auto user = newUser(call, userId, phone, password);
    user->setString(roleId, "roleId");
    if (call.param("skipType") != "1") {
        for (const char* key : { "nickName", "sex", "providerName", "providerId", "desc" }) {
            std::string value = NSStringMisc::trim(call.param(key));
            if (!value.empty())
                user->setString(value, key);
        }
        // The institution picked is a claim: its console stays closed to the
        // account until the institution accepts it.
        if (!user->getString("providerId").empty())
            user->setString(DemoSchool::kProviderPending, "providerState");
        // Only pictures of this service become the account's pictures.
        const std::string image = call.param("image");
        if (image.starts_with(call.school.baseUrl() + "/img/"))
            user->setString(image, "headImgUrl");
        const std::string licence = call.param("businessImg");
        if (licence.starts_with(call.school.baseUrl() + "/img/"))
            user->setString(licence, "businessImgUrl");
    }
    return signedIn(call, user, "注册成功");
}

DataResultPtr resetPassword(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    const std::string password = call.param("password");
    if (auto error = phoneError(phone))
        return *error;
    if (auto error = passwordError(password))
        return *error;
    auto user = call.school.userByPhone(phone);
    if (!user || !call.codes.hasProof(phone, call.param("userId"), call.param("userToken")))
        return ApiReply::failure(kProofExpired);
    call.codes.dropProof(phone);
    user->setString(password, "password");
    // Whoever held the old password is signed out everywhere.
    call.sessions.closeAllOf(user->getString("userId"));
    return signedIn(call, user, "密码重置成功");
}

DataResultPtr changePassword(ApiCall& call)
{
    const std::string oldPassword = call.param("oldPassword");
    const std::string password = call.param("password");
    if (oldPassword.empty())
        return ApiReply::failure("缺少参数：oldPassword");
    if (call.user->getString("password") != oldPassword)
        return ApiReply::failure("原密码错误");
    if (auto error = passwordError(password))
        return *error;
    call.user->setString(password, "password");
    // Every session of the old password ends, this one with the others;
    // the new one is answered.
    call.sessions.closeAllOf(call.user->getString("userId"));
    auto pair = DataItem::create();
    pair->setString(call.user->getString("userId"), "userId");
    pair->setString(call.sessions.open(call.user->getString("userId")), "userToken");
    return ApiReply::detail(pair, "密码修改成功");
}

// Digits 2 to 9 of the picture code, 5 x 7 dots each, one row a byte.
constexpr std::array<std::array<std::uint8_t, 7>, 8> kDigitDots { {
    { 0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f }, // 2
    { 0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e }, // 3
    { 0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02 }, // 4
    { 0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e }, // 5
    { 0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e }, // 6
    { 0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 }, // 7
    { 0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e }, // 8
    { 0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c }, // 9
} };

// The picture of a code of digits 2 to 9: 120 x 60 pixels, each digit in
// its own colour and height, over a few stray dots.
std::string captchaPicture(const std::string& text)
{
    constexpr int kWidth = 120;
    constexpr int kHeight = 60;
    constexpr int kDot = 5;
    constexpr std::array<std::uint32_t, 4> kInks { 0x2c3e50, 0xc0392b, 0x16a085, 0x8e44ad };
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xe5e5e5);
    std::mt19937 noise(static_cast<unsigned>(std::random_device {}()));
    for (int i = 0; i < 160; ++i)
        pixels[noise() % pixels.size()] = 0x9a9a9a;
    for (std::size_t n = 0; n < text.size() && n < 4; ++n) {
        int digit = text[n] - '2';
        if (digit < 0 || digit >= static_cast<int>(kDigitDots.size()))
            continue;
        const int left = 8 + static_cast<int>(n) * 28;
        const int top = 6 + static_cast<int>(noise() % 14);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (!(kDigitDots[digit][row] & (0x10 >> col)))
                    continue;
                for (int dy = 0; dy < kDot; ++dy) {
                    for (int dx = 0; dx < kDot - 1; ++dx)
                        pixels[(top + row * 6 + dy) * kWidth + left + col * kDot + dx] = kInks[n];
                }
            }
        }
    }
    return PngPicture::rgb(kWidth, kHeight, pixels);
}

DataResultPtr getValidateImg(ApiCall& call)
{
    auto captcha = call.codes.issueCaptcha();
    auto record = DataItem::create();
    record->setString(stringByEncodingData(captchaPicture(captcha.text)).value_or(""), "code");
    record->setString(captcha.token, "verify");
    return ApiReply::detail(record);
}

DataResultPtr validateImgCode(ApiCall& call)
{
    const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
    const std::string code = NSStringMisc::trim(call.param("code"));
    if (auto error = phoneError(phone))
        return *error;
    if (code.empty())
        return ApiReply::failure("缺少参数：code");
    if (!call.codes.checkCaptcha(call.param("verify"), code))
        return ApiReply::failure("图片验证码错误，请换一张");
    if (!call.school.userByPhone(phone))
        return ApiReply::failure("该手机号尚未注册");
    return ApiReply::success("验证成功");
}

DataResultPtr getUserIdentity(ApiCall& call)
{
    return ApiReply::rows(call.school.collection("userIdentities"));
}

} // namespace

void addAccountOperations(OperationTable& table)
{
    table.add(ApiPath::user::sendRegisterCode, Access::Open, sendRegisterCode);
    table.add(ApiPath::user::sendCode, Access::Open, sendCode);
    table.add(ApiPath::user::validateCode, Access::Open, validateCode);
    table.add(ApiPath::user::savePassword, Access::Open, savePassword);
    table.add(ApiPath::user::registerUserInfo, Access::Open, registerUserInfo);
    table.add(ApiPath::user::getValidateImg, Access::Open, getValidateImg);
    table.add(ApiPath::user::validateImgCode, Access::Open, validateImgCode);
    table.add(ApiPath::user::resetPassword, Access::Open, resetPassword);
    table.add(ApiPath::user::changePassword, Access::Session, changePassword);
    table.add(ApiPath::dict::getUserIdentity, Access::Registering, getUserIdentity);
}
