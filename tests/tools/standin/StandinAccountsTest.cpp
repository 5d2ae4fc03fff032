#include "StandinFixture.h"

#include "kit/data/encode/Base64.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Must have no account at the start of a test: user/sendRegisterCode serves only such numbers, and
// user/sendCode refuses them.
constexpr const char* kNewPhone = "13912345678";
// Wrong, expired, voided and never-sent codes are answered alike.
constexpr const char* kCodeRefused = "验证码错误或已失效，请重新获取";
// The same answer is given for both hourly limits, too many codes sent and too many wrong tries. A
// test that expects it has to know from its own counts which limit was reached.
constexpr const char* kTooManyCodes = "验证码发送过于频繁，请一小时后再试";

// The helpers cover the steps before an account exists. textedCode sends a code, checkCode tries
// one, proofFor does both and hands back the pair, and registration puts the pair into a form.
class StandinAccountsTest : public StandinTest {
protected:
    // Texts a code to the phone and answers it as the log shows it.
    std::string textedCode(const std::string& path, const std::string& phone)
    {
        // The path decides which phones are served: user/sendRegisterCode takes numbers without an
        // account, user/sendCode numbers that have one.
        auto reply = call(path, { { "phone", phone } });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        // An empty string means that no live code is held for the phone, so callers can test for
        // it without handling an optional.
        return server().smsCodeForTesting(phone).value_or("");
    }

    // The proof pair of a checked phone.
    DataItemPtr proofFor(const std::string& path, const std::string& phone)
    {
        // Sends a code itself while the form is being built, so callers must not send one first,
        // and each call uses up one of the phone's five codes for the hour.
        auto reply = call("user/validateCode", { { "phone", phone }, { "code", textedCode(path, phone) } });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo();
    }

    // Any error counts as not signing in, whatever its message. Tests use it both to prove that a
    // password works and to prove that a refused call left no account behind.
    bool signsIn(const std::string& phone, const std::string& password)
    {
        return !call("user/login", { { "phone", phone }, { "password", password } })->hasError();
    }

    // A six-digit code that is not `code`.
    static std::string otherThan(const std::string& code, int n = 0)
    {
        // Room for six digits, the closing zero and one spare. The padding keeps leading zeros, so
        // 3 becomes "000003"; n should stay between 0 and 999999 to give six digits.
        char text[8];
        std::snprintf(text, sizeof text, "%06d", n);
        // Falls back only when the number hits the real code. With code "000003" and n 3 the
        // answer is "999999"; with code "999999" and n 999999 it is "999998"; otherwise the padded
        // number is returned as it is.
        return text == code ? std::string("999999") == code ? "999998" : "999999" : text;
    }

    // Sends no code and expects no outcome, so it suits wrong, expired and never-sent codes, where
    // the caller looks at the reply.
    DataResultPtr checkCode(const std::string& phone, const std::string& code)
    {
        return call("user/validateCode", { { "phone", phone }, { "code", code } });
    }

    // The registration form of the app's last step, with the proof pair.
    static httplib::Params registration(const DataItemPtr& proof, const std::string& phone = kNewPhone)
    {
        httplib::Params form { { "phone", phone }, { "password", "secret99" }, { "roleId", "2" }, { "skipType", "1" } };
        // A null proof leaves both fields out, which is how the tests ask for a registration
        // without any pair.
        if (proof) {
            form.emplace("userId", proof->getString("userId"));
            form.emplace("userToken", proof->getString("userToken"));
        }
        return form;
    }
};

// The wrong try comes before the right one to show that a single mistake does not use the code up,
// while acceptance does.
TEST_F(StandinAccountsTest, CodesAreSixDigitsAndCheckedOnce)
{
    std::string code = textedCode("user/sendRegisterCode", kNewPhone);
    ASSERT_EQ(code.size(), 6u);
    // The length is asserted first, since an empty code would pass this check too.
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

    auto wrong = checkCode(kNewPhone, otherThan(code));
    EXPECT_TRUE(wrong->hasError());
    EXPECT_EQ(wrong->message(), kCodeRefused);

    auto accepted = call("user/validateCode", { { "phone", kNewPhone }, { "code", code } });
    ASSERT_FALSE(accepted->hasError()) << accepted->message();
    EXPECT_FALSE(accepted->detailinfo()->getString("userId").empty());
    EXPECT_EQ(accepted->detailinfo()->getString("userToken").size(), 32u);

    auto again = call("user/validateCode", { { "phone", kNewPhone }, { "code", code } });
    EXPECT_TRUE(again->hasError()) << "a code is used up once accepted";
}

// The lifetime ends at exactly 300 seconds: the code is alive at 299 and refused one second later.
// The wrong, late and never-sent tries must give the same message, so that the answer does not
// reveal whether a code exists.
TEST_F(StandinAccountsTest, CodeExpiresAfterFiveMinutesAndTheAnswerTellsNoReason)
{
    std::string code = textedCode("user/sendRegisterCode", kNewPhone);
    EXPECT_EQ(checkCode(kNewPhone, otherThan(code))->message(), kCodeRefused);
    // Moves only the server's clock, so five minutes pass at no cost to the test run.
    server().advanceClockForTesting(std::chrono::seconds(299));
    EXPECT_EQ(server().smsCodeForTesting(kNewPhone), code) << "still alive just before five minutes";
    server().advanceClockForTesting(std::chrono::seconds(1));
    auto late = checkCode(kNewPhone, code);
    EXPECT_TRUE(late->hasError());
    EXPECT_EQ(late->message(), kCodeRefused) << "expired reads as wrong";

    auto none = checkCode("13700000000", "123456");
    EXPECT_EQ(none->message(), kCodeRefused) << "never sent reads as wrong";
}

// A guesser on one connection as fast as it likes: a code takes five wrong
// tries and is then void (the right code no longer opens it), a phone ten
// an hour over all its codes, and a phone is sent five codes an hour.
TEST_F(StandinAccountsTest, WrongTriesVoidTheCodeAndTheHoursCodes)
{
    // The tries add up as 5 on this code, 4 on the second and 1 on the third, which makes the
    // phone's ten.
    std::string code = textedCode("user/sendRegisterCode", kNewPhone);
    // Tries "000000" to "000004", with otherThan replacing the one that happens to be right. Each
    // is a real wrong guess, so the fifth is sure to reach the limit.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(checkCode(kNewPhone, otherThan(code, i))->message(), kCodeRefused);
    EXPECT_FALSE(server().smsCodeForTesting(kNewPhone)) << "void after its fifth wrong try";
    // A try against a voided code does not count towards the phone's ten. If it did, the fourth
    // wrong try on the next code would already be the tenth, and that code would not survive as
    // expected below.
    EXPECT_EQ(checkCode(kNewPhone, code)->message(), kCodeRefused) << "the right code no longer opens it";

    // A new code works again, until the phone's tenth wrong try of the hour.
    code = textedCode("user/sendRegisterCode", kNewPhone);
    // An empty code would turn the following tries into tests of nothing, so the test stops here.
    ASSERT_FALSE(code.empty());
    // These are the phone's sixth to ninth wrong tries, one short of both the code's limit of five
    // and the phone's limit of ten.
    for (int i = 0; i < 4; ++i)
        checkCode(kNewPhone, otherThan(code, i));
    EXPECT_EQ(server().smsCodeForTesting(kNewPhone), code) << "four wrong tries leave it";
    // Accepting the right code does not clear the phone's count of wrong tries; the next wrong one
    // is still the tenth.
    EXPECT_FALSE(checkCode(kNewPhone, code)->hasError());

    code = textedCode("user/sendRegisterCode", kNewPhone);
    // Only the first wrong try on this code, so its own limit of five is far off. The voiding that
    // follows can come only from the phone's total.
    checkCode(kNewPhone, otherThan(code));
    EXPECT_FALSE(server().smsCodeForTesting(kNewPhone)) << "the phone's tenth wrong try voids it";
    EXPECT_EQ(checkCode(kNewPhone, code)->message(), kCodeRefused);
    // Three codes have been sent so far, fewer than the five allowed. This refusal therefore comes
    // from the ten wrong tries and not from the count of codes.
    auto refused = call("user/sendRegisterCode", { { "phone", kNewPhone } });
    EXPECT_EQ(refused->message(), kTooManyCodes);
    EXPECT_FALSE(server().smsCodeForTesting(kNewPhone));

    // Another phone is not held by this one's tries.
    EXPECT_FALSE(textedCode("user/sendCode", kTeacherChenPhone).empty());

    // Moves past the hour for both counts, so sending and checking work again.
    server().advanceClockForTesting(std::chrono::hours(1));
    code = textedCode("user/sendRegisterCode", kNewPhone);
    EXPECT_FALSE(checkCode(kNewPhone, code)->hasError()) << "the next hour starts afresh";
}

// The clock stands still during the first six calls, so they all fall within one hour.
TEST_F(StandinAccountsTest, APhoneIsSentFiveCodesAnHour)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(textedCode("user/sendCode", kTeacherChenPhone).empty()) << i;
    // The refused call must leave the fifth code in place: asking too often costs the caller a new
    // code, not the one already received.
    auto sixth = call("user/sendCode", { { "phone", kTeacherChenPhone } });
    EXPECT_EQ(sixth->message(), kTooManyCodes);
    const std::string last = server().smsCodeForTesting(kTeacherChenPhone).value_or("");
    EXPECT_FALSE(last.empty()) << "the last code sent still works";

    // Exactly sixty minutes is enough; the limit does not reach beyond the full hour.
    server().advanceClockForTesting(std::chrono::minutes(60));
    EXPECT_FALSE(call("user/sendCode", { { "phone", kTeacherChenPhone } })->hasError());
}

// A brute force over the wire, as fast as one connection goes: two thousand
// wrong codes, then the right one, and none is accepted.
TEST_F(StandinAccountsTest, ABruteForceOfTheCodeFails)
{
    const std::string code = textedCode("user/sendCode", kTeacherChenPhone);
    int accepted = 0;
    // The guesses run from "000000" to "001999". A guess equal to the code is swapped for another
    // number, so none of the two thousand is right and any acceptance would be a fault of the
    // service.
    for (int i = 0; i < 2000; ++i)
        accepted += !checkCode(kTeacherChenPhone, otherThan(code, i))->hasError();
    // Even the right code counts as a failure if accepted here, because the fifth wrong guess has
    // already voided it.
    accepted += !checkCode(kTeacherChenPhone, code)->hasError();
    EXPECT_EQ(accepted, 0);
}

TEST_F(StandinAccountsTest, SendingCodesChecksThePhone)
{
    struct Case {
        const char* path;
        const char* phone;
        const char* message;
    };
    // The last malformed number has eleven characters, so it has the right length and fails only
    // for its letter. The final two rows are well-formed numbers asked of the wrong endpoint: one
    // has an account already, the other has none.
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
        // A refused request must not leave a code behind that could still be checked later.
        EXPECT_FALSE(server().smsCodeForTesting(c.phone));
    }
}

// The same proof pair is used four times. The forged token and the short password must not spend
// it, the third call makes the account, and the fourth finds it spent.
TEST_F(StandinAccountsTest, WizardRegistrationNeedsTheProofAndSignsIn)
{
    auto proof = proofFor("user/sendRegisterCode", kNewPhone);
    auto forged = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") }, { "userToken", "forged" },
            { "password", "secret99" } });
    EXPECT_TRUE(forged->hasError());
    // Five characters, one below the minimum. The pair is genuine here, so the complaint can only
    // be about the password.
    auto shortPassword = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") }, { "password", "12345" } });
    EXPECT_EQ(shortPassword->message(), "密码长度至少6个字符，最多20个字符");

    auto saved = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") }, { "password", "secret99" } });
    ASSERT_FALSE(saved->hasError()) << saved->message();
    // The id handed out with the proof, before any account existed, becomes the id of the account.
    EXPECT_EQ(saved->detailinfo()->getString("userId"), proof->getString("userId"));
    EXPECT_EQ(saved->detailinfo()->getString("phone"), kNewPhone);
    EXPECT_FALSE(saved->detailinfo()->getString("userToken").empty());
    // The answer describes the user and carries a session token, but must not send the password
    // back.
    EXPECT_FALSE(saved->detailinfo()->hasKey("password"));
    EXPECT_TRUE(signsIn(kNewPhone, "secret99"));

    auto twice = call("user/savePassword",
        { { "phone", kNewPhone }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") }, { "password", "secret99" } });
    EXPECT_TRUE(twice->hasError()) << "a proof makes one account";
}

// One mobile number as people type it and as other programs write it. The
// first six are what libphonenumber (python3-phonenumbers 8.12, region CN)
// writes for +86 139 1111 5555: E.164, international, national, RFC 3966,
// dialled from Britain, and its national form with no-break spaces.
constexpr const char* kTypedForms[] = {
    "+8613911115555",
    "+86 139 1111 5555",
    "139 1111 5555",
    "tel:+86-139-1111-5555",
    "00 86 139 1111 5555",
    "139\u00A01111\u00A05555",
    "13911115555",
    " 139-1111-5555 ",
    "１３９１１１１５５５５",
    "＋８６ １３９ １１１１ ５５５５",
    "(+86) 139.1111.5555",
    "+86 (0)139 1111 5555",
    "0086-13911115555",
    "139\u30001111\u30005555",
};
// What every typed form above comes down to: eleven digits with no prefix, spaces or signs. For
// example "+86 (0)139 1111 5555" loses both the country code and the bracketed zero. The test
// picks forms by their position in the array, so new ones belong at the end.
constexpr const char* kTypedNumber = "13911115555";

// A number is one account however it is typed: its code is sent to the
// number's one form and checked under another way of typing it, the proof
// of that check registers it under a third, and every way signs in; a
// second registration in any form is refused, and a code sent to one form
// counts against the same number's hourly codes in every other.
TEST_F(StandinAccountsTest, ANumberIsOneAccountHoweverItIsTyped)
{
    // Sent to the spaced international form, the first of the two codes that the hourly count at
    // the end relies on.
    auto sent = call("user/sendRegisterCode", { { "phone", kTypedForms[1] } });
    ASSERT_FALSE(sent->hasError()) << sent->message();
    const auto code = server().smsCodeForTesting(kTypedNumber);
    // Stops the test if the code was filed under the typed text, since the next line reads the
    // optional's value.
    ASSERT_TRUE(code) << "the code is kept for the number's one form";
    // Checked with full-width digits, so the characters themselves have to be converted and not
    // just the spaces removed.
    auto proof = call("user/validateCode", { { "phone", kTypedForms[8] }, { "code", *code } });
    ASSERT_FALSE(proof->hasError()) << proof->message();
    auto made = call("user/registerUserInfo", registration(proof->detailinfo(), kTypedForms[3]));
    ASSERT_FALSE(made->hasError()) << made->message();
    EXPECT_EQ(made->detailinfo()->getString("phone"), kTypedNumber) << "kept in its one form";

    // Every form has to find the account twice, once by signing in and once by being refused a
    // registration. The refused requests send no code, so they do not use up the hour's five.
    for (const char* typed : kTypedForms) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(signsIn(typed, "secret99"));
        EXPECT_EQ(call("user/sendRegisterCode", { { "phone", typed } })->message(), "该手机号已注册，请直接登录");
    }
    EXPECT_FALSE(signsIn("13911115556", "secret99")) << "another number is another account";
    // Thirteen digits with neither "+" nor "00" in front are not shortened to the known number.
    EXPECT_FALSE(signsIn("8613911115555", "secret99")) << "a country code without its plus is no prefix";

    // The reset goes by the same number typed otherwise.
    ASSERT_FALSE(call("user/sendCode", { { "phone", kTypedForms[5] } })->hasError());
    // The reset code was asked for with no-break spaces and is checked with the "0086-" form, then
    // spent below under a bracketed prefix.
    auto reset = call("user/validateCode",
        { { "phone", kTypedForms[12] }, { "code", server().smsCodeForTesting(kTypedNumber).value_or("") } });
    ASSERT_FALSE(reset->hasError()) << reset->message();
    auto changed = call("user/resetPassword",
        { { "phone", kTypedForms[10] }, { "userId", reset->detailinfo()->getString("userId") },
            { "userToken", reset->detailinfo()->getString("userToken") }, { "password", "another88" } });
    ASSERT_FALSE(changed->hasError()) << changed->message();
    // The same id proves that the reset reached the account registered above and did not make a
    // second one.
    EXPECT_EQ(changed->detailinfo()->getString("userId"), made->detailinfo()->getString("userId"));
    EXPECT_TRUE(signsIn(kTypedForms[9], "another88"));

    // Typing the number another way sends no more codes an hour: two were
    // sent above, three more in three other forms, and the sixth is refused.
    for (const char* typed : { kTypedForms[0], kTypedForms[2], kTypedForms[6] })
        EXPECT_FALSE(call("user/sendCode", { { "phone", typed } })->hasError()) << typed;
    // The form with wide spaces has not been used for sending before. It is refused all the same,
    // because the count belongs to the number and not to its spelling.
    EXPECT_EQ(call("user/sendCode", { { "phone", kTypedForms[13] } })->message(), kTooManyCodes);
}

TEST_F(StandinAccountsTest, IdentityRegistrationKeepsTheProfile)
{
    // The first form has no proof pair. The pair is added to this same form later, so the refused
    // and the accepted request differ in nothing else.
    httplib::Params form { { "phone", kNewPhone }, { "password", "secret99" }, { "roleId", "1" }, { "skipType", "0" },
        { "nickName", "周园长" }, { "providerName", "小橡树托管中心" }, { "desc", "课后托管" } };
    auto unproven = call("user/registerUserInfo", form);
    EXPECT_TRUE(unproven->hasError()) << "no account without a checked phone";

    auto proof = proofFor("user/sendRegisterCode", kNewPhone);
    form.emplace("userId", proof->getString("userId"));
    form.emplace("userToken", proof->getString("userToken"));
    // Works on a copy, so the good form stays intact. The old role is erased first because
    // httplib's Params is a multimap: emplace would add a second roleId beside the first.
    auto badRole = form;
    badRole.erase("roleId");
    badRole.emplace("roleId", "9");
    EXPECT_EQ(call("user/registerUserInfo", badRole)->message(), "参数格式错误：roleId");

    // Succeeds with the pair that the bad role was sent with, so a request refused for its fields
    // does not spend the proof.
    auto made = call("user/registerUserInfo", form);
    ASSERT_FALSE(made->hasError()) << made->message();
    EXPECT_EQ(made->detailinfo()->getString("nickName"), "周园长");
    EXPECT_EQ(made->detailinfo()->getString("roleId"), "1");
    EXPECT_TRUE(signsIn(kNewPhone, "secret99"));
    auto users = server().recordsForTesting("users");
    // back() must not be called on an empty list. The next line also relies on the newest account
    // being the last record.
    ASSERT_FALSE(users.empty());
    // Read from the stored record and not from the answer, to show that the institution's name was
    // really kept.
    EXPECT_EQ(users.back()->getString("providerName"), "小橡树托管中心");
}

// While the owner of a number holds a live proof, nobody else registers the
// number: registration takes the proof pair of the number it registers, and
// the pair is spent by the account it makes.
TEST_F(StandinAccountsTest, RegistrationTakesTheProofPairOfItsNumber)
{
    // A second unregistered number, whose pair is genuine but proves a different phone.
    constexpr const char* kOtherPhone = "13912340000";
    auto owners = proofFor("user/sendRegisterCode", kNewPhone);
    auto others = proofFor("user/sendRegisterCode", kOtherPhone);
    // Joins the owner's real userId to an invented token. The token has the 32 characters of a
    // real one, so it is refused for its value and not for its length. setString takes the value
    // first and the key second.
    auto forged = DataItem::create();
    forged->setString(owners->getString("userId"), "userId");
    forged->setString(std::string(32, 'a'), "userToken");
    struct Case {
        const char* name;
        DataItemPtr proof;
    };
    // Each row fails in its own way, yet all must get the same message. They run before the owner
    // registers, and the owner's pair must still work after them.
    const Case refused[] = {
        { "no pair", nullptr },
        { "a made-up token", forged },
        { "the pair of another number", others },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto reply = call("user/registerUserInfo", registration(c.proof));
        EXPECT_EQ(reply->message(), "手机验证已失效，请重新获取验证码");
        // The error alone is not enough; this shows that no account was made under the number in
        // spite of it.
        EXPECT_FALSE(signsIn(kNewPhone, "secret99"));
    }

    // The owner's pair has outlived three refused attempts on the number.
    auto made = call("user/registerUserInfo", registration(owners));
    ASSERT_FALSE(made->hasError()) << made->message();
    EXPECT_EQ(made->detailinfo()->getString("userId"), owners->getString("userId"));
    EXPECT_TRUE(signsIn(kNewPhone, "secret99"));
    // Spent: it no longer reads what registration reads.
    EXPECT_TRUE(isRelogin(call("dict/getProviderName", withPair(owners, { { "key", "" } }))));
    // The other number's proof still registers the other number.
    EXPECT_FALSE(call("user/registerUserInfo", registration(others, kOtherPhone))->hasError());
}

// What registration reads before the account exists (the institutions, the
// dictionaries, the head picture and licence uploads) is served to the
// proof pair of a number being registered, and to nothing less.
TEST_F(StandinAccountsTest, RegistrationReadsWithTheProofOfItsNumber)
{
    auto proof = proofFor("user/sendRegisterCode", kNewPhone);
    // A genuine proof of the other kind, for a phone that has an account. It shows that the reads
    // depend on what a proof was issued for and not merely on its being valid.
    auto resetProof = proofFor("user/sendCode", kTeacherChenPhone);
    auto forged = DataItem::create();
    forged->setString(proof->getString("userId"), "userId");
    forged->setString(std::string(32, 'a'), "userToken");
    // The forms hold no pair; the loop adds a different one to the same form for each caller.
    const std::vector<std::pair<const char*, httplib::Params>> reads {
        { "dict/getProviderName", { { "key", "" } } },
        { "dict/getUserIdentity", {} },
        { "dict/getDict", { { "type", "1" } } },
        { "dict/getDataWithLevel", { { "type", "1" } } },
    };
    for (const auto& [path, form] : reads) {
        SCOPED_TRACE(path);
        auto served = call(path, withPair(proof, form));
        // Checks only that the session is accepted, since a dictionary read may fail for reasons
        // of its own. The institutions alone are required to come back without an error.
        EXPECT_FALSE(isRelogin(served)) << served->message();
        // Made a string first, because comparing two char pointers would compare addresses and not
        // text.
        if (std::string(path) == "dict/getProviderName") {
            ASSERT_FALSE(served->hasError()) << served->message();
            EXPECT_GT(served->items()->size(), 0u) << "the institutions to pick from";
        }
        EXPECT_TRUE(isRelogin(call(path, form))) << "no pair";
        EXPECT_TRUE(isRelogin(call(path, withPair(forged, form)))) << "a made-up token";
        EXPECT_TRUE(isRelogin(call(path, withPair(resetProof, form)))) << "a password reset's proof";
    }

    auto upload = [this](const DataItemPtr& pair, const std::string& type) {
        // The image is just the eight bytes that open every PNG. That is enough here, because the
        // checks ask only whether the caller is let in and not whether the picture is accepted.
        httplib::MultipartFormDataItems parts {
            { "image", std::string("\x89PNG\r\n\x1a\n", 8), "head.png", "image/png" }, { "type", type, "", "" }
        };
        // Without a pair the request goes out with the image and type alone.
        if (pair) {
            parts.push_back({ "userId", pair->getString("userId"), "", "" });
            parts.push_back({ "userToken", pair->getString("userToken"), "", "" });
        }
        return envelopeOf(client().Post("/1/upload/getImageUrl.do?productname=quillmere&version=100", parts));
    };
    EXPECT_FALSE(isRelogin(upload(proof, "8"))) << "the head picture";
    EXPECT_FALSE(isRelogin(upload(proof, "3"))) << "the licence";
    // The proof is the same as in the two uploads above, so the picture's type alone decides this
    // refusal.
    EXPECT_TRUE(isRelogin(upload(proof, "1"))) << "a post's picture is no registration's";
    EXPECT_TRUE(isRelogin(upload(nullptr, "8")));
    EXPECT_TRUE(isRelogin(upload(resetProof, "8")));
    // Expired with the proof.
    server().advanceClockForTesting(std::chrono::minutes(30));
    // The same read was served earlier in this test with the same pair; only the clock has moved,
    // by thirty minutes.
    EXPECT_TRUE(isRelogin(call("dict/getProviderName", withPair(proof, { { "key", "" } }))));
}

// Unlike a registration's proof, a reset's proof names an account that already exists, so its
// userId is the teacher's own.
TEST_F(StandinAccountsTest, ResetPasswordWithTheProofSignsIn)
{
    auto proof = proofFor("user/sendCode", kTeacherChenPhone);
    EXPECT_EQ(proof->getString("userId"), "10003");
    auto reset = call("user/resetPassword",
        { { "phone", kTeacherChenPhone }, { "userId", "10003" }, { "userToken", proof->getString("userToken") },
            { "password", "newpass88" } });
    ASSERT_FALSE(reset->hasError()) << reset->message();
    EXPECT_FALSE(reset->detailinfo()->getString("userToken").empty());
    // The old password must stop working, otherwise the reset would only have added a second one.
    EXPECT_FALSE(signsIn(kTeacherChenPhone, kDemoPassword));
    EXPECT_TRUE(signsIn(kTeacherChenPhone, "newpass88"));

    // Asks for yet another password with the spent pair. The request is well formed, so only the
    // used proof can be the reason for refusing it.
    auto replay = call("user/resetPassword",
        { { "phone", kTeacherChenPhone }, { "userId", "10003" }, { "userToken", proof->getString("userToken") },
            { "password", "another88" } });
    EXPECT_TRUE(replay->hasError()) << "a proof resets once";
}

// Goes by the session's pair and the old password, with no text code. Both refused attempts must
// leave the session alive, since the successful change uses the same token.
TEST_F(StandinAccountsTest, ChangePasswordChecksTheOldOneAndRenewsTheToken)
{
    auto user = login(kTeacherWangPhone);
    auto wrong = call("user/changePassword", withPair(user, { { "oldPassword", "nope" }, { "password", "fresh123" } }));
    EXPECT_EQ(wrong->message(), "原密码错误");
    // The old password is right this time, so the answer can be about the length of the new one.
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
    // The item is changed in place, so withPair sends the new token from here on. The userId stays
    // the same.
    user->setString(token, "userToken");
    EXPECT_FALSE(call("user/getUserInfo", withPair(user))->hasError());
    EXPECT_TRUE(signsIn(kTeacherWangPhone, "fresh123"));
}

// A picture code is stricter than a texted one: a single wrong try uses it up, where a texted code
// bears four.
TEST_F(StandinAccountsTest, PictureCodeIsAPngCheckedOnce)
{
    auto picture = call("user/getValidateImg");
    ASSERT_FALSE(picture->hasError());
    // The picture travels as Base64 text inside the answer, so it is decoded before its first
    // bytes are compared.
    auto bytes = decodeString(picture->detailinfo()->getString("code"));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with("\x89PNG"));
    // The key that ties an answer to its picture. It is sent back with the typed text, and the
    // testing hook finds the expected text by it.
    const std::string verify = picture->detailinfo()->getString("verify");
    auto text = server().captchaTextForTesting(verify);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 4u);

    auto wrong
        = call("user/validateImgCode", { { "phone", kTeacherChenPhone }, { "code", "0000" }, { "verify", verify } });
    EXPECT_EQ(wrong->message(), "图片验证码错误，请换一张");
    // The text is right and the key is the same, so the refusal can come only from the earlier
    // wrong try.
    auto used
        = call("user/validateImgCode", { { "phone", kTeacherChenPhone }, { "code", *text }, { "verify", verify } });
    EXPECT_TRUE(used->hasError()) << "a picture code is checked once";

    // A new picture brings its own key and text, so the success below does not depend on the spent
    // one.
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
    // Asserted before the first item is read, since an empty list would have none to look at.
    ASSERT_GE(types->items()->size(), 3u);
    auto first = types->items()->getItem(0);
    EXPECT_FALSE(first->getString("id").empty());
    EXPECT_FALSE(first->getString("value").empty());
    EXPECT_FALSE(first->getString("desc").empty());
}

} // namespace
