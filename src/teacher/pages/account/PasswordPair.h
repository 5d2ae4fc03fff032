#pragma once

#include <string>

// The new password and its confirmation on the account forms (registering,
// a retrieved password, a reset one): both are taken trimmed, the submit
// button waits for both, and a pair that cannot be sent shows the form's own
// tip.
class PasswordPair {
public:
    // A form's tips, in the order they are checked.
    struct Texts {
        const char* passwordEmpty;
        const char* confirmEmpty;
        const char* mismatch;
    };

    PasswordPair(const std::string& password, const std::string& confirm);

    // Both are filled in: the submit button is enabled.
    bool filled() const;
    // The tip that stops the pair, or null when it may be sent.
    const char* problem(const Texts& texts) const;
    // Shows the tip that stops the pair (auto-hiding); true when it may be sent.
    bool check(const Texts& texts) const;
    // The trimmed password.
    const std::string& password() const { return password_; }

private:
    std::string password_;
    std::string confirm_;
};
