#include "AddressBook.h"

#include "platform/os/BackendFactory.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"

#include <algorithm>
#include <cctype>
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
std::vector<std::string> logicalLines(std::string_view text)
{
    std::vector<std::string> lines;
    // Of the last line: whether its colon has not come yet, and whether its
    // parameters name quoted-printable.
    bool headOpen = false;
    bool quotedPrintable = false;
    auto appendToLast = [&](std::string_view part) {
        std::string& line = lines.back();
        const std::size_t from = line.size();
        line.append(part);
        if (!headOpen)
            return;
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos)
            return;
        headOpen = false;
        quotedPrintable = containsNoCase(std::string_view(line).substr(0, from + colon), "quoted-printable");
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
            lines.back().pop_back();
            appendToLast(raw);
        } else {
            lines.emplace_back();
            headOpen = true;
            quotedPrintable = false;
            appendToLast(raw);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Address books exported on Windows and by some phones are UTF-16 ("Unicode"),
// with a byte-order mark or without one. A card's markup is ASCII, so UTF-16
// without a mark shows a zero byte beside nearly every other byte, which
// UTF-8 text never holds. The text as UTF-8, or nothing when the bytes are not UTF-16.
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

// A value as UTF-8. Phones that write names in a legacy set say so with
// CHARSET (GB2312, GBK, Big5 ...); some write GBK without saying, so bytes
// that are not UTF-8 are read as GB18030 before they are given up on.
std::string utf8Value(std::string bytes, const std::string& charset)
{
    const std::string set = lowerAscii(charset);
    if (!set.empty() && set != "utf-8" && set != "utf8" && set != "us-ascii") {
        if (auto text = os::decodeCharset(bytes, charset))
            return *text;
    }
    if (os::isValidUtf8(bytes))
        return bytes;
    if (auto text = os::decodeCharset(bytes, "GB18030"))
        return *text;
    return os::sanitizeUtf8(bytes);
}

// The number of a "tel:" address (vCard 4.0 writes numbers as such): its
// digits and a leading "+" as a number written on a card reads, without the
// address's parameters (";ext=", ";phone-context=") or the visual separators
// ("-", ".", "(", ")") the address may hold.
std::string telAddressNumber(std::string_view address)
{
    address.remove_prefix(4);
    address = address.substr(0, address.find(';'));
    std::string number;
    for (char c : address) {
        if ((c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && number.empty()))
            number += c;
    }
    return number;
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

std::vector<AddressBookPerson> VCardAddressBook::parse(std::string_view text)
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
    std::vector<AddressBookPerson> people;
    std::optional<AddressBookPerson> person;
    std::string formattedName;
    bool hasStructuredName = false;
    // A 2.1 "AGENT" with no value is followed by the agent's own card, inside
    // the card that names it: that card is part of the property, not a
    // person of the book, and the card around it goes on after it.
    bool agentNext = false;
    int agentDepth = 0;
    for (const auto& line : logicalLines(text)) {
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string_view head(line.data(), colon);
        std::string_view value(line.data() + colon + 1, line.size() - colon - 1);
        std::string name = lowerAscii(head.substr(0, head.find(';')));
        if (auto dot = name.rfind('.'); dot != std::string::npos)
            name.erase(0, dot + 1);
        std::string params = lowerAscii(head);
        std::string decoded = utf8Value(
            params.find("quoted-printable") != std::string::npos ? decodeQuotedPrintable(value) : std::string(value),
            parameter(head, "charset"));
        const bool begins = name == "begin" && lowerAscii(value) == "vcard";
        const bool ends = name == "end" && lowerAscii(value) == "vcard";
        if (agentDepth > 0 || (begins && person && agentNext)) {
            agentDepth += begins ? 1 : ends ? -1 : 0;
            agentNext = false;
            continue;
        }
        agentNext = person && name == "agent" && value.find_first_not_of(" \t") == std::string_view::npos;
        if (begins) {
            person.emplace();
            formattedName.clear();
            hasStructuredName = false;
        } else if (ends) {
            if (person) {
                // An "N" with every part empty names no one: the formatted name stands in.
                const bool named = hasStructuredName && !(person->familyName.empty() && person->givenName.empty());
                if (!named)
                    person->givenName = formattedName;
                people.push_back(std::move(*person));
            }
            person.reset();
        } else if (!person) {
            continue;
        } else if (name == "n") {
            auto parts = components(decoded);
            person->familyName = parts.size() > 0 ? parts[0] : std::string();
            person->givenName = parts.size() > 1 ? parts[1] : std::string();
            hasStructuredName = true;
        } else if (name == "fn") {
            formattedName = unescaped(decoded);
        } else if (name == "tel") {
            std::string number = unescaped(decoded);
            if (startsWithNoCase(number, "tel:"))
                number = telAddressNumber(number);
            person->phoneNumbers.push_back(std::move(number));
        }
    }
    return people;
}

} // namespace services
