#include "AddressBook.h"

#include "platform/os/BackendFactory.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"
#include "platform/services/PhoneNumber.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace services {

namespace {

struct ContactsFileSetting {
    std::string path;
};

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && lowerAscii(text.substr(0, prefix.size())) == lowerAscii(prefix);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// vCard 2.1 writes names outside ASCII as quoted-printable ("=E7=8E=8B").
std::string decodeQuotedPrintable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// vCard 2.1 ("ENCODING=BASE64") and 3.0 ("ENCODING=b") write some texts in
// base64, folded over lines; nothing when the value is not base64.
std::optional<std::string> decodeBase64(std::string_view text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    bool padded = false;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=') {
            padded = true;
            continue;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (value < 0 || padded)
            return std::nullopt;
        buffer = (buffer << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// Splits a structured value at its unescaped separators and undoes the escapes.
std::vector<std::string> components(std::string_view value)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            parts.back().push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else if (c == ';') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            out.push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

bool containsNoCase(std::string_view text, std::string_view word)
{
    if (word.empty() || text.size() < word.size())
        return word.empty();
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size()
            && std::tolower(static_cast<unsigned char>(text[i + k])) == static_cast<unsigned char>(word[k]))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

// The logical lines of the text: folded lines joined, line ends of any kind,
// and quoted-printable soft breaks ("=" at the end) joined too. Each byte is
// looked at a fixed number of times: whether a line is quoted-printable is
// decided once, from its parameters, when its colon is seen, so a value
// joined from many thousands of soft breaks is never read again per break.
// A line that was not joined stays where it is in the text; a joined one
// is kept in `joined` (a deque: its strings never move).
struct LogicalLines {
    std::vector<std::string_view> lines;
    std::deque<std::string> joined;
};

LogicalLines logicalLines(std::string_view text)
{
    LogicalLines out;
    auto& lines = out.lines;
    // Of the last line: whether it is one of `joined` yet, whether its colon
    // has not come yet, and whether its parameters name quoted-printable.
    bool lastJoined = false;
    bool headOpen = false;
    bool quotedPrintable = false;
    auto owned = [&]() -> std::string& {
        if (!lastJoined) {
            out.joined.emplace_back(lines.back());
            lastJoined = true;
        }
        return out.joined.back();
    };
    // `part` was added to the last line at `from`.
    auto noteHead = [&](std::string_view part, std::size_t from) {
        if (!headOpen)
            return;
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos)
            return;
        headOpen = false;
        quotedPrintable = containsNoCase(lines.back().substr(0, from + colon), "quoted-printable");
    };
    auto appendToLast = [&](std::string_view part) {
        std::string& line = owned();
        const std::size_t from = line.size();
        line.append(part);
        lines.back() = line;
        noteHead(part, from);
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        bool folded = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
        bool softBreak = !lines.empty() && quotedPrintable && !lines.back().empty() && lines.back().back() == '=';
        if (folded && !lines.empty()) {
            appendToLast(raw.substr(1));
        } else if (softBreak) {
            owned().pop_back();
            appendToLast(raw);
        } else {
            lines.push_back(raw);
            lastJoined = false;
            headOpen = true;
            quotedPrintable = false;
            noteHead(raw, 0);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::optional<std::string> utf16Text(std::string_view bytes)
{
    bool bigEndian = false;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        bytes.remove_prefix(2);
    } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        bigEndian = true;
        bytes.remove_prefix(2);
    } else {
        const std::size_t sample = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t(1);
        const std::size_t pairs = sample / 2;
        if (pairs < 2)
            return std::nullopt;
        std::size_t evenZeros = 0;
        std::size_t oddZeros = 0;
        for (std::size_t i = 0; i < sample; ++i)
            if (bytes[i] == '\0')
                ++(i % 2 ? oddZeros : evenZeros);
        if (oddZeros * 10 >= pairs * 3 && evenZeros * 10 < pairs)
            bigEndian = false;
        else if (evenZeros * 10 >= pairs * 3 && oddZeros * 10 < pairs)
            bigEndian = true;
        else
            return std::nullopt;
    }
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
    }
    return os::fromUtf16(units);
}

// The value of a property parameter ("CHARSET=GBK", "charset=\"Big5\"", or
// the bare 2.1 form for ENCODING such as "QUOTED-PRINTABLE"), lower-cased
// key; "" when the head has no such parameter.
std::string parameter(std::string_view head, std::string_view key)
{
    std::size_t start = head.find(';');
    while (start != std::string_view::npos) {
        const std::size_t end = head.find(';', start + 1);
        std::string_view param = head.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        const std::size_t equals = param.find('=');
        if (equals != std::string_view::npos && lowerAscii(param.substr(0, equals)) == key) {
            std::string_view value = param.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        start = end;
    }
    return {};
}

// Whether a text holds a character no exported name is made of: the
// replacement character, or one of the private use areas, where GB18030
// puts the byte pairs of Big5 that GBK leaves unassigned.
bool holdsStrayCharacters(std::string_view text)
{
    for (char16_t unit : os::toUtf16(text)) {
        if (unit == 0xFFFD || (unit >= 0xE000 && unit <= 0xF8FF) || (unit >= 0xDB80 && unit <= 0xDBFF))
            return true;
    }
    return false;
}

// Whether every double-byte character of the bytes lies where GB2312 puts
// its hanzi and symbols (both bytes 0xA1 and above), as a mainland phone's
// names do; Big5 puts a good share of its common characters at second
// bytes below 0xA1.
bool withinGB2312(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
            continue;
        if (i + 1 >= bytes.size())
            return false;
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE)
            return false;
    }
    return true;
}

// Whether the bytes read in `set` without a stray character.
bool readsCleanlyIn(std::string_view bytes, std::string_view set)
{
    auto text = os::decodeCharset(bytes, set);
    return text && !holdsStrayCharacters(*text);
}

// The set a card's text values without a CHARSET are read in when they are
// not UTF-8: the one of the sets phones export (GB18030, which holds GBK and
// GB2312, and Big5) that reads all of them without a stray character;
// GB18030 when both do and the bytes keep to GB2312's rows, Big5 when they
// do not.

std::string_view undeclaredSetOf(std::string_view bytes)
{
    if (bytes.empty())
        return "GB18030";
    const bool gb = readsCleanlyIn(bytes, "GB18030");
    const bool big5 = readsCleanlyIn(bytes, "Big5");
    if (gb && (!big5 || withinGB2312(bytes)))
        return "GB18030";
    if (big5)
        return "Big5";
    return "GB18030";
}

// A value as UTF-8. Phones that write names in a legacy set say so with
// CHARSET (GB2312, GBK, Big5 ...); some write it without saying, so bytes
// that are not UTF-8 are read in `undeclaredSet`, the set the card's
// undeclared text reads in (or the other where only that one reads this
// value cleanly), before they are given up on.
std::string utf8Value(std::string bytes, const std::string& charset, std::string_view undeclaredSet)
{
    const std::string set = lowerAscii(charset);
    if (!set.empty() && set != "utf-8" && set != "utf8" && set != "us-ascii") {
        if (auto text = os::decodeCharset(bytes, charset))
            return *text;
    }
    if (os::isValidUtf8(bytes))
        return bytes;
    // The card's set, or the other one where this value reads cleanly only there.
    const std::string_view other = undeclaredSet == "Big5" ? "GB18030" : "Big5";
    if (!readsCleanlyIn(bytes, undeclaredSet) && readsCleanlyIn(bytes, other))
        undeclaredSet = other;
    if (auto text = os::decodeCharset(bytes, undeclaredSet))
        return *text;
    return os::sanitizeUtf8(bytes);
}

// The language a person reads, as its primary subtag ("zh", "en"), from the
// desktop's locale; Chinese where none is set.
std::string userLanguage()
{
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string tag = lowerAscii(value);
        tag = tag.substr(0, tag.find_first_of(":_.-@"));
        if (tag.empty() || tag == "c" || tag == "posix")
            return "zh";
        return tag;
    }
    return "zh";
}

bool sameLanguage(std::string_view tag, std::string_view language)
{
    const std::string primary = lowerAscii(tag.substr(0, tag.find('-')));
    return !primary.empty() && primary == language;
}

// The number of a "tel:" address (vCard 4.0 writes numbers as such) in the
// one form of a number, its extension kept apart.
std::string telAddressNumber(std::string_view address)
{
    return PhoneNumber::parse(address).text();
}

} // namespace

// --- AddressBook

std::shared_ptr<AddressBook> AddressBook::create()
{
    // The desktop's own book reads the contacts file set for this run.
    struct ContactsFileBook : VCardAddressBook {
        ContactsFileBook()
            : VCardAddressBook(AddressBook::contactsFile())
        {
        }
    };
    return os::BackendFactory<AddressBook>::make<ContactsFileBook>();
}

void AddressBook::setFactory(std::function<std::shared_ptr<AddressBook>()> factory)
{
    os::BackendFactory<AddressBook>::install(std::move(factory));
}

void AddressBook::setContactsFile(const std::string& path)
{
    os::Environment::current().singleton<ContactsFileSetting>()->path = path;
}

std::string AddressBook::contactsFile()
{
    return os::Environment::current().singleton<ContactsFileSetting>()->path;
}

// --- VCardAddressBook

VCardAddressBook::VCardAddressBook(std::string path, Access access)
    : path_(std::move(path))
    , access_(access)
{
}

void VCardAddressBook::requestAccess(AccessHandler handler)
{
    if (!handler)
        return;
    os::Environment::current().runLoop().post([handler = std::move(handler), access = access_] {
        handler(access, access == Access::Failed ? std::string("the address book cannot be opened") : std::string());
    });
}

void VCardAddressBook::revert()
{
    people_.clear();
    auto& log = os::Environment::current().log();
    if (path_.empty()) {
        log.info("address book: no contacts file given (--contacts FILE.vcf); the book is empty");
        return;
    }
    std::error_code error;
    auto size = std::filesystem::file_size(path_, error);
    if (error) {
        log.warning("address book: cannot read " + path_ + " (" + error.message() + "); the book is empty");
        return;
    }
    if (size > kMaxFileBytes) {
        log.warning("address book: " + path_ + " is larger than 16 MiB; the book is empty");
        return;
    }
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file.good() && !file.eof()) {
        log.warning("address book: cannot read " + path_ + "; the book is empty");
        return;
    }
    people_ = parse(bytes.str());
    log.info("address book: " + std::to_string(people_.size()) + " people read from " + path_);
}

namespace {

// One property of a card: its name (without a group), its head as written,
// and its value's bytes with the transfer encoding undone.
struct Property {
    std::string name;
    std::string_view head;
    std::string_view value;
    std::string charset;
    // The value's bytes: the value itself, or `decoded` when a transfer
    // encoding was undone.
    bool isDecoded = false;
    std::string decoded;
    std::string_view bytes() const { return isDecoded ? std::string_view(decoded) : value; }
};

bool hasParameter(std::string_view head, std::string_view wanted)
{
    std::size_t start = head.find(';');
    while (start != std::string_view::npos) {
        const std::size_t end = head.find(';', start + 1);
        if (lowerAscii(head.substr(start + 1, end == std::string_view::npos ? end : end - start - 1)) == wanted)
            return true;
        start = end;
    }
    return false;
}

Property propertyOf(std::string_view line, std::size_t colon)
{
    Property property;
    property.head = line.substr(0, colon);
    property.value = line.substr(colon + 1);
    property.name = lowerAscii(property.head.substr(0, property.head.find(';')));
    if (auto dot = property.name.rfind('.'); dot != std::string::npos)
        property.name.erase(0, dot + 1);
    property.charset = parameter(property.head, "charset");
    // The transfer encoding is undone before the value's set is read: 2.1
    // writes it as a bare word or as ENCODING=, 3.0 as ENCODING=b.
    const std::string encoding = lowerAscii(parameter(property.head, "encoding"));
    const bool base64 = encoding == "b" || encoding == "base64" || hasParameter(property.head, "base64");
    if (base64) {
        if (auto decoded = decodeBase64(property.value)) {
            property.decoded = std::move(*decoded);
            property.isDecoded = true;
        }
    } else if (containsNoCase(property.head, "quoted-printable")) {
        property.decoded = decodeQuotedPrintable(property.value);
        property.isDecoded = true;
    }
    return property;
}

} // namespace

std::vector<AddressBookPerson> VCardAddressBook::parse(std::string_view text)
{
    return parse(text, userLanguage());
}

std::vector<AddressBookPerson> VCardAddressBook::parse(std::string_view text, std::string_view language)
{
    std::string wide;
    if (auto decoded = utf16Text(text)) {
        wide = std::move(*decoded);
        text = wide;
    }
    // A byte-order mark some phones put before the first card.
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    const LogicalLines logical = logicalLines(text);
    std::vector<Property> properties;
    properties.reserve(logical.lines.size());
    std::size_t cards = 0;
    for (std::string_view line : logical.lines) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        properties.push_back(propertyOf(line, colon));
        cards += properties.back().name == "begin" ? 1 : 0;
    }
    // The set each card's undeclared bytes read in, decided per card from
    // its text properties alone: a photo's, logo's, sound's or key's bytes
    // are no text, and a value that reads cleanly in neither set (a Latin-1
    // note) says nothing of the names beside it.
    std::vector<std::string_view> setOfProperty(properties.size(), "GB18030");
    {
        std::string undeclared;
        std::size_t cardStart = 0;
        auto decide = [&](std::size_t end) {
            const std::string_view set = undeclaredSetOf(undeclared);
            std::fill(setOfProperty.begin() + long(cardStart), setOfProperty.begin() + long(end), set);
            undeclared.clear();
            cardStart = end;
        };
        for (std::size_t i = 0; i < properties.size(); ++i) {
            const Property& property = properties[i];
            if (property.name == "begin" && lowerAscii(property.value) == "vcard" && i > cardStart)
                decide(i);
            const bool binary = property.name == "photo" || property.name == "logo" || property.name == "sound"
                || property.name == "key";
            if (binary || !property.charset.empty() || os::isValidUtf8(property.bytes()))
                continue;
            if (readsCleanlyIn(property.bytes(), "GB18030") || readsCleanlyIn(property.bytes(), "Big5"))
                (undeclared += property.bytes()) += '\n';
        }
        decide(properties.size());
    }
    std::size_t index = 0;
    std::string_view undeclaredSet = "GB18030";

    std::vector<AddressBookPerson> people;
    people.reserve(cards);
    std::optional<AddressBookPerson> person;
    std::string formattedName;
    bool hasStructuredName = false;
    // Of the "N" and "FN" taken so far: their ALTID, and whether they are in
    // the user's language. An alternative (the same ALTID) replaces the one
    // taken only when it is in the user's language and that one is not.
    struct Taken {
        std::string altId;
        bool preferred = false;
        bool any = false;
    };
    Taken takenN, takenFN;
    std::vector<std::string> telAltIds;
    auto isAlternative = [&](Taken& taken, const Property& property) {
        const std::string altId = parameter(property.head, "altid");
        const bool preferred = sameLanguage(parameter(property.head, "language"), language);
        if (taken.any && !altId.empty() && altId == taken.altId && (taken.preferred || !preferred))
            return true;
        taken = { altId, preferred, true };
        return false;
    };
    auto finish = [&] {
        if (!person)
            return;
        // An "N" with every part empty names no one: the formatted name stands in.
        const bool named = hasStructuredName && !(person->familyName.empty() && person->givenName.empty());
        if (!named)
            person->givenName = formattedName;
        people.push_back(std::move(*person));
        person.reset();
    };
    // A 2.1 "AGENT" with no value is followed by the agent's own card, inside
    // the card that names it: that card is part of the property, not a
    // person of the book, and the card around it goes on after it.
    bool agentNext = false;
    int agentDepth = 0;
    for (const Property& property : properties) {
        undeclaredSet = setOfProperty[index++];
        const std::string& name = property.name;
        std::string_view value = property.value;
        const bool begins = name == "begin" && lowerAscii(value) == "vcard";
        const bool ends = name == "end" && lowerAscii(value) == "vcard";
        if (agentDepth > 0 || (begins && person && agentNext)) {
            agentDepth += begins ? 1 : ends ? -1 : 0;
            agentNext = false;
            continue;
        }
        agentNext = person && name == "agent" && value.find_first_not_of(" \t") == std::string_view::npos;
        if (begins) {
            // A card cut off before its END ends where the next one begins.
            finish();
            person.emplace();
            formattedName.clear();
            hasStructuredName = false;
            takenN = takenFN = {};
            telAltIds.clear();
        } else if (ends) {
            finish();
        } else if (!person) {
            continue;
        } else if (name == "n") {
            if (isAlternative(takenN, property))
                continue;
            auto parts = components(utf8Value(std::string(property.bytes()), property.charset, undeclaredSet));
            person->familyName = parts.size() > 0 ? parts[0] : std::string();
            person->givenName = parts.size() > 1 ? parts[1] : std::string();
            hasStructuredName = true;
        } else if (name == "fn") {
            if (isAlternative(takenFN, property))
                continue;
            formattedName = unescaped(utf8Value(std::string(property.bytes()), property.charset, undeclaredSet));
        } else if (name == "tel") {
            // Alternatives of a number are the same number written again.
            const std::string altId = parameter(property.head, "altid");
            if (!altId.empty()) {
                if (std::find(telAltIds.begin(), telAltIds.end(), altId) != telAltIds.end())
                    continue;
                telAltIds.push_back(altId);
            }
            std::string number = unescaped(utf8Value(std::string(property.bytes()), property.charset, undeclaredSet));
            if (startsWithNoCase(number, "tel:"))
                number = telAddressNumber(number);
            person->phoneNumbers.push_back(std::move(number));
        }
    }
    // The last card of a file cut off before its END.
    if (agentDepth == 0)
        finish();
    return people;
}

} // namespace services
