#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

// The codes the service texts to phones, the proofs it hands out once a code
// was checked, and the picture codes of the password reset. Each code lives
// five minutes, a proof thirty; a checked code is used up. Not thread-safe:
// the server serialises calls.
class SmsCodeStore {
public:
    static constexpr std::chrono::seconds kCodeLifetime { 5 * 60 };
    static constexpr std::chrono::seconds kProofLifetime { 30 * 60 };

    enum class Check { Accepted, Wrong, Expired, NoneSent };

    // A new six-digit code for the phone; it replaces the phone's last one.
    std::string issue(const std::string& phone);
    // Checks the phone's code; an accepted or expired code is used up.
    Check check(const std::string& phone, const std::string& code);
    // The code last issued to the phone while it is alive, for tests and the log.
    std::optional<std::string> liveCode(const std::string& phone) const;

    // After an accepted code: the proof that the phone was checked, named by
    // a user id (the account's, or one kept for a new account) and a token.
    std::string grantProof(const std::string& phone, const std::string& userId);
    // Whether the pair is the phone's live proof.
    bool hasProof(const std::string& phone, const std::string& userId, const std::string& token) const;
    // Whether the phone holds any live proof (registration without a pair).
    bool hasProof(const std::string& phone) const;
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
    };

    Clock::time_point now() const { return Clock::now() + offset_; }
    bool alive(const Timed& entry, std::chrono::seconds lifetime) const;

    std::chrono::seconds offset_ { 0 };
    std::map<std::string, Timed> codes_;
    std::map<std::string, Timed> proofs_;
    std::map<std::string, Timed> captchas_;
};
