/*
 * Issues and checks short-lived secrets held in memory: texted codes and proofs by phone, picture
 * codes by their token. The tries of a phone are kept apart from its code, so a new code starts
 * with no wrong tries while the phone's hourly count runs on. Both issue() and check() reach that
 * count through triesOf(), which trims it to the window first. Lifetimes are tested on access, so
 * an expired entry may stay in its map but is not accepted.
 */
#include "SmsCodeStore.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace {

constexpr std::chrono::seconds kCaptchaLifetime { 5 * 60 };
// Phones whose hour passed are forgotten once this many are tracked.
constexpr std::size_t kForgetTriesAt = 1024;
// Picture codes are digits without 0 and 1, which look like letters.
constexpr std::string_view kCaptchaAlphabet = "23456789";

std::mt19937_64& generator()
{
    // Seeded once, on first use; every later code and token draws from this one engine.
    static std::mt19937_64 engine { std::random_device {}() };
    return engine;
}

std::string randomText(std::string_view alphabet, std::size_t length)
{
    // Both bounds are inclusive, hence the minus one: eight characters give indexes 0 to 7. The
    // alphabet must not be empty, or the subtraction wraps.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(alphabet[pick(generator())]);
    return out;
}

std::string token()
{
    return randomText("0123456789abcdef", 32);
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

bool SmsCodeStore::alive(const Timed& entry, std::chrono::seconds lifetime) const
{
    // The limit itself is already too late: a code of 300 seconds is dead at exactly 300.
    return now() - entry.issued < lifetime;
}

SmsCodeStore::Tries& SmsCodeStore::triesOf(const std::string& phone)
{
    const auto since = now() - kWindow;
    // Phones whose window passed are forgotten once the map grows, so a
    // stream of made-up numbers does not grow it for good.
    if (tries_.size() >= kForgetTriesAt) {
        // Times are appended in order, so back() is the newest; a phone goes only when its newest
        // send and its newest wrong try are both outside the window.
        std::erase_if(tries_, [since](const auto& entry) {
            return (entry.second.sent.empty() || entry.second.sent.back() < since)
                && (entry.second.wrong.empty() || entry.second.wrong.back() < since);
        });
    }
    // Creates an empty record for a phone not seen before. This comes after the sweep, which would
    // otherwise drop the new record and leave the reference dangling.
    Tries& tries = tries_[phone];
    std::erase_if(tries.sent, [since](auto at) { return at < since; });
    std::erase_if(tries.wrong, [since](auto at) { return at < since; });
    return tries;
}

std::optional<std::string> SmsCodeStore::issue(const std::string& phone)
{
    Tries& tries = triesOf(phone);
    // The window slides: after five codes at minutes 0, 10, 20, 30 and 40, the next is possible
    // just after minute 60. A refused request is not recorded, so asking again does not lengthen
    // the wait.
    if (tries.sent.size() >= static_cast<std::size_t>(kCodesPerPhone)
        || tries.wrong.size() >= static_cast<std::size_t>(kWrongTriesPerPhone))
        return std::nullopt;
    tries.sent.push_back(now());
    std::string code = randomText("0123456789", 6);
    codes_[phone] = Timed { code, {}, now() };
    return code;
}

SmsCodeStore::Check SmsCodeStore::check(const std::string& phone, const std::string& code)
{
    auto found = codes_.find(phone);
    if (found == codes_.end())
        return Check::Refused;
    // An expired code is refused before the comparison, so it costs the phone no wrong try.
    if (!alive(found->second, kCodeLifetime)) {
        codes_.erase(found);
        return Check::Refused;
    }
    if (found->second.value != code) {
        Tries& tries = triesOf(phone);
        // Counted for the phone as well as the code: after four wrong tries on each of two codes,
        // the third code is void at its second wrong try, the phone's tenth.
        tries.wrong.push_back(now());
        // The code's last wrong try, or the phone's, voids it: a new one must be sent.
        if (++found->second.wrongTries >= kWrongTriesPerCode
            || tries.wrong.size() >= static_cast<std::size_t>(kWrongTriesPerPhone))
            codes_.erase(found);
        return Check::Refused;
    }
    codes_.erase(found);
    return Check::Accepted;
}

std::optional<std::string> SmsCodeStore::liveCode(const std::string& phone) const
{
    auto found = codes_.find(phone);
    if (found == codes_.end() || !alive(found->second, kCodeLifetime))
        return std::nullopt;
    return found->second.value;
}

std::string SmsCodeStore::grantProof(const std::string& phone, const std::string& userId, bool registering)
{
    std::string value = token();
    // One proof per phone: a new one replaces the last, whose token then stops working.
    proofs_[phone] = Timed { value, userId, now(), 0, registering };
    return value;
}

bool SmsCodeStore::hasProof(const std::string& phone, const std::string& userId, const std::string& token) const
{
    auto found = proofs_.find(phone);
    // Looking does not use the proof up; it holds until dropProof(), a newer proof or the end of
    // its lifetime.
    return found != proofs_.end() && alive(found->second, kProofLifetime) && !token.empty()
        && found->second.value == token && found->second.userId == userId;
}

bool SmsCodeStore::isRegistrationProof(const std::string& userId, const std::string& token) const
{
    if (userId.empty() || token.empty())
        return false;
    // Proofs are keyed by phone and the caller has none to give, so all of them are searched.
    return std::any_of(proofs_.begin(), proofs_.end(), [&](const auto& entry) {
        const Timed& proof = entry.second;
        return proof.registering && alive(proof, kProofLifetime) && proof.value == token && proof.userId == userId;
    });
}

std::string SmsCodeStore::proofUserId(const std::string& phone) const
{
    auto found = proofs_.find(phone);
    return found != proofs_.end() && alive(found->second, kProofLifetime) ? found->second.userId : std::string();
}

void SmsCodeStore::dropProof(const std::string& phone)
{
    proofs_.erase(phone);
}

SmsCodeStore::Captcha SmsCodeStore::issueCaptcha()
{
    // Old picture codes go once they can no longer be checked.
    std::erase_if(captchas_, [this](const auto& entry) { return !alive(entry.second, kCaptchaLifetime); });
    Captcha captcha { randomText(kCaptchaAlphabet, 4), token() };
    captchas_[captcha.token] = Timed { captcha.text, {}, now() };
    return captcha;
}

bool SmsCodeStore::checkCaptcha(const std::string& token, const std::string& text)
{
    auto found = captchas_.find(token);
    if (found == captchas_.end())
        return false;
    // Judged before the erase, which frees the entry; a wrong answer uses the picture code up too.
    // Only the typed text is upper-cased, so the alphabet must hold no lower-case letters.
    bool good = alive(found->second, kCaptchaLifetime) && upper(text) == found->second.value;
    captchas_.erase(found);
    return good;
}

std::optional<std::string> SmsCodeStore::captchaTextForTesting(const std::string& token) const
{
    // Age is not looked at here, so an expired picture code still answers until it is swept or
    // checked.
    auto found = captchas_.find(token);
    if (found == captchas_.end())
        return std::nullopt;
    return found->second.value;
}
