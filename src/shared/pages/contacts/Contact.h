#pragma once

#include <memory>
#include <string>

namespace services {
struct AddressBookPerson;
}

// One person of the phone's address book: the name (family name, then given
// name, nothing between) and the first phone number, both trimmed.
class Contact {
public:
    static std::shared_ptr<Contact> contactWithItem(const services::AddressBookPerson& person);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& phone() const { return phone_; }
    void setPhone(std::string phone) { phone_ = std::move(phone); }

    // The number as it is compared with the service's: the one form of a
    // phone number (services::PhoneNumber), without its extension.
    static std::string normalizedPhone(std::string phone);

private:
    std::string name_;
    std::string phone_;
};
