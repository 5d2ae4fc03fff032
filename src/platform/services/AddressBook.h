#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One person of the address book, as the phone keeps them.
struct AddressBookPerson {
    std::string givenName;
    std::string familyName;
    std::vector<std::string> phoneNumbers;
};

// The phone's address book. Access is asked for first; the answer arrives
// later, on the main run loop. Once access is granted, `revert` reads the
// book again and `allPeople` lists its people in the book's order.
class AddressBook {
public:
    enum class Access { Granted, Denied, Failed };
    // `error` is empty unless the platform could not answer (`Failed`).
    using AccessHandler = std::function<void(Access access, const std::string& error)>;

    virtual ~AddressBook() = default;

    virtual void requestAccess(AccessHandler handler) = 0;
    // `revert` and `allPeople` may run on a work queue (the contacts page
    // reads a large book there), one call at a time.
    virtual void revert() = 0;
    virtual std::vector<AddressBookPerson> allPeople() const = 0;

    // A new address book from the backend installed in the environment;
    // without one, the book of the contacts file set with `setContactsFile`
    // (an empty book when none is set).
    static std::shared_ptr<AddressBook> create();
    static void setFactory(std::function<std::shared_ptr<AddressBook>()> factory);
    // The desktop's contacts: a vCard file the user exported.
    static void setContactsFile(const std::string& path);
    static std::string contactsFile();
};

// The desktop address book: the people of a vCard file (versions 2.1, 3.0
// and 4.0: "N" for the family and given names, "FN" as the given name when
// there is no "N" or it is empty, every "TEL", a "tel:" address as the number
// it dials without its parameters, a 2.1 "AGENT" card as part of the card
// around it, never a person of its own), as phones and desktops
// export them: UTF-8 with or without a leading byte-order mark, UTF-16 in
// either byte order with a mark or without one, values in base64 or
// quoted-printable decoded first, then read in the set their CHARSET names
// (GB2312, GBK, Big5 ...), and bytes without a CHARSET that are not UTF-8 in
// GB18030 or Big5, whichever reads the file's without a stray character, all
// read as UTF-8 names; a card cut off before its END ends at the next BEGIN
// (or at the end of the file); soft breaks of quoted-printable values take
// time in proportion to the file. The
// file is read on `revert`; a missing, unreadable or oversized file is an
// empty book, with a log line saying why. Access is answered as set (granted
// by default), on the next turn of the run loop.
class VCardAddressBook : public AddressBook {
public:
    // Files above this are not read (no address book comes near it).
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit VCardAddressBook(std::string path, Access access = Access::Granted);

    void requestAccess(AccessHandler handler) override;
    void revert() override;
    std::vector<AddressBookPerson> allPeople() const override { return people_; }

    // The people of a vCard file's bytes, in its order; cards without a name
    // or a number are kept as they are. Every text answered is valid UTF-8.
    // Among alternatives of a name (the same ALTID) the first is kept, or
    // the one in the user's `language` (a primary subtag such as "zh"; the
    // desktop's locale when not given).
    static std::vector<AddressBookPerson> parse(std::string_view text);
    static std::vector<AddressBookPerson> parse(std::string_view text, std::string_view language);

private:
    std::string path_;
    Access access_;
    std::vector<AddressBookPerson> people_;
};

} // namespace services
