#include "ContactManager.h"

#include "Contact.h"

#include "kit/tips/Tips.h"

#include "platform/os/Transliteration.h"
#include "platform/services/AddressBook.h"

#include <cctype>
#include <utility>

bool ContactManager::LetterOrder::operator()(const std::string& a, const std::string& b) const
{
    const bool aOther = a == "#";
    const bool bOther = b == "#";
    if (aOther != bOther)
        return bOther;
    return a < b;
}

ContactManager::ContactManager(std::vector<services::AddressBookPerson> people)
    : myContacts_(std::move(people))
{
}

std::string ContactManager::phonetic(const std::string& text)
{
    auto latin = os::mandarinToLatin(text);
    return latin ? *latin : text;
}

std::string ContactManager::groupKey(const std::string& name)
{
    const std::string latin = phonetic(name);
    if (latin.empty())
        return "#";
    const auto first = static_cast<unsigned char>(latin.front());
    const char letter = char(std::toupper(first));
    if (first < 0x80 && letter >= 'A' && letter <= 'Z')
        return std::string(1, letter);
    return "#";
}

const ContactManager::Groups& ContactManager::contactsWithGroup()
{
    if (contactsDic_)
        return *contactsDic_;
    contactsDic_ = std::make_unique<Groups>();
    if (myContacts_.empty())
        Tips::showTipsAutoHidden("您的通信录还没联系人哦，亲");
    for (const auto& person : myContacts_) {
        auto contact = Contact::contactWithItem(person);
        if (contact->phone().empty())
            continue;
        (*contactsDic_)[groupKey(contact->name())].push_back(contact);
    }
    return *contactsDic_;
}
