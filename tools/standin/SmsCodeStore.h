#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The codes the service texts to phones, the proofs it hands out once a code
// was checked, and the picture codes of the password reset. Each code lives
// five minutes, a proof thirty; a checked code is used up. A six-digit code
// is guessed in a million tries, so tries are bounded: a code takes a few
// wrong ones and is then void, a phone takes a few more wrong ones an hour
// over all its codes and is then sent no code until the hour is over, and a
// phone is sent a few codes an hour. Not thread-safe: the server serialises
// calls.
class SmsCodeStore {
public:
    static constexpr std::chrono::seconds kCodeLifetime { 5 * 60 };
    static constexpr std::chrono::seconds kProofLifetime { 30 * 60 };
    // The window of the per-phone bounds.
    static constexpr std::chrono::seconds kWindow { 60 * 60 };
    static constexpr int kWrongTriesPerCode = 5;
    static constexpr int kWrongTriesPerPhone = 10;
    static constexpr int kCodesPerPhone = 5;

    // A wrong, expired, voided or never-sent code is one answer, Refused, so
    // the answer tells a guesser nothing about the code.
    enum class Check { Accepted, Refused };

    // A new six-digit code for the phone; it replaces the phone's last one.
    // Nullopt once the phone was sent its codes of the hour or took its
    // wrong tries of the hour.
    std::optional<std::string> issue(const std::string& phone);
    // Checks the phone's code; an accepted or expired code is used up, and a
    // code is void after its last wrong try.
    Check check(const std::string& phone, const std::string& code);
    // The code last issued to the phone while it is alive, for tests and the log.
    std::optional<std::string> liveCode(const std::string& phone) const;

    // After an accepted code: the proof that the phone was checked, named by
    // a user id (the account's, or one kept for a new account) and a token.
    // `registering` marks the proof of a phone without an account.
    std::string grantProof(const std::string& phone, const std::string& userId, bool registering = false);
    // Whether the pair is the phone's live proof.
    bool hasProof(const std::string& phone, const std::string& userId, const std::string& token) const;
    // Whether the pair is a live proof of a phone not yet registered, so
    // what registration reads before the account exists is served to it.
    bool isRegistrationProof(const std::string& userId, const std::string& token) const;
    // The user id the phone's live proof names, or "".
    std::string proofUserId(const std::string& phone) const;
    // Ends the phone's proof once it was used.
    void dropProof(const std::string& phone);

    // A picture code: its text and the token that names it.
    struct Captcha {
        std::string text;
        std::string token;
    };
    Captcha issueCaptcha();
    // Checks the text of the named picture code (letters in any case); a
    // picture code is good for one check.
    bool checkCaptcha(const std::string& token, const std::string& text);
    std::optional<std::string> captchaTextForTesting(const std::string& token) const;

    // Moves the store's clock forward, so tests can expire codes.
    void advanceForTesting(std::chrono::seconds by) { offset_ += by; }

private:
    using Clock = std::chrono::steady_clock;
    struct Timed {
        std::string value;
        std::string userId;
        Clock::time_point issued;
        int wrongTries = 0;
        bool registering = false;
    };
    // What a phone did within the window: when its codes were sent and when
    // its wrong tries were made.
    struct Tries {
        std::vector<Clock::time_point> sent;
        std::vector<Clock::time_point> wrong;
    };

    Clock::time_point now() const { return Clock::now() + offset_; }
    bool alive(const Timed& entry, std::chrono::seconds lifetime) const;
    // The phone's tries within the window (older ones forgotten).
    Tries& triesOf(const std::string& phone);

    std::chrono::seconds offset_ { 0 };
    std::map<std::string, Timed> codes_;
    std::map<std::string, Timed> proofs_;
    std::map<std::string, Timed> captchas_;
    std::map<std::string, Tries> tries_;
};
