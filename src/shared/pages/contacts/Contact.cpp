#include "Contact.h"

#include "kit/category/NSString+Misc.h"

#include "platform/services/AddressBook.h"

#include <string_view>

namespace {

void eraseEvery(std::string& text, std::string_view word)
{
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at))
        text.erase(at, word.size());
}

} // namespace

std::shared_ptr<Contact> Contact::contactWithItem(const services::AddressBookPerson& person)
{
    auto contact = std::make_shared<Contact>();
    contact->setName(NSStringMisc::trim(person.familyName + person.givenName));
    contact->setPhone(person.phoneNumbers.empty() ? std::string() : NSStringMisc::trim(person.phoneNumbers.front()));
    return contact;
}

std::string Contact::normalizedPhone(std::string phone)
{
    eraseEvery(phone, " ");
    eraseEvery(phone, "+86");
    eraseEvery(phone, "-");
    return phone;
}
