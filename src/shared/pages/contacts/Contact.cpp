#include "Contact.h"

#include "kit/category/NSString+Misc.h"

#include "platform/services/AddressBook.h"
#include "platform/services/PhoneNumber.h"

std::shared_ptr<Contact> Contact::contactWithItem(const services::AddressBookPerson& person)
{
    auto contact = std::make_shared<Contact>();
    contact->setName(NSStringMisc::trim(person.familyName + person.givenName));
    contact->setPhone(person.phoneNumbers.empty() ? std::string() : NSStringMisc::trim(person.phoneNumbers.front()));
    return contact;
}

std::string Contact::normalizedPhone(std::string phone)
{
    return services::PhoneNumber::normalized(phone);
}
