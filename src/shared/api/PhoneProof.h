#pragma once

#include <string>

// The pair the service answers an accepted SMS code with: it proves the phone
// was checked and, while nobody is signed in, stands in for the session pair
// of what registration sends before the account exists (the institutions,
// the registration pictures, the account itself). Empty when there is none.
struct PhoneProof {
    std::string userId;
    std::string userToken;

    bool empty() const { return userId.empty() || userToken.empty(); }
};
