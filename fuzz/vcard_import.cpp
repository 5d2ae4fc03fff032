// A vCard file is whatever the user exported from another program: reading
// people out of any bytes never crashes, and every person comes from a card.
// The target calls the plain reader of a text.
#include "platform/services/AddressBook.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto people = services::VCardAddressBook::parse(text);
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Each card opens with a "BEGIN" whose value is "VCARD" (parameters
    // may stand between), so there are no more cards than such words.
    std::size_t cards = 0;
    for (auto at = lowered.find("vcard"); at != std::string::npos; at = lowered.find("vcard", at + 1))
        ++cards;
    if (people.size() > cards)
        __builtin_trap();
    return 0;
}
