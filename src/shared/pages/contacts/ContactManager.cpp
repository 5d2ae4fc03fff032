#include "ContactManager.h"

#include "Contact.h"

#include "kit/category/NSString+PinYinSort.h"
#include "kit/tips/Tips.h"
#include "platform/services/AddressBook.h"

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

// The pickers' transform, so a name falls under the same letter here and there.
std::string ContactManager::phonetic(const std::string& text)
{
    return NSStringPinYinSort::pinYin(text);
}

std::string ContactManager::groupKey(const std::string& name)
{
    // The letter of the pickers' transform, read from the name's opening alone.
    return NSStringPinYinSort::letterOf(name);
}

const ContactManager::Groups& ContactManager::contactsWithGroup()
{
    if (contactsDic_)
        return *contactsDic_;
    if (myContacts_.empty())
        showEmptyBookTip();
    contactsDic_ = std::make_unique<Groups>(groupsOf(myContacts_));
    return *contactsDic_;
}

std::optional<ContactManager::Row> ContactManager::rowOf(const services::AddressBookPerson& person)
{
    auto contact = Contact::contactWithItem(person);
    if (contact->phone().empty())
        return std::nullopt;
    return Row { groupKey(contact->name()), contact->name(), contact->phone() };
}

ContactManager::Groups ContactManager::groupsOf(const std::vector<services::AddressBookPerson>& people)
{
    Groups groups;
    for (const auto& person : people) {
        auto contact = Contact::contactWithItem(person);
        if (contact->phone().empty())
            continue;
        groups[groupKey(contact->name())].push_back(contact);
    }
    return groups;
}

void ContactManager::showEmptyBookTip()
{
    Tips::showTipsAutoHidden("您的通信录还没联系人哦，亲");
}
