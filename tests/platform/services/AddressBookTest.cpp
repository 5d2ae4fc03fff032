// The desktop address book: vCard files of the usual phone exports read into
// people, the asynchronous access answer, and a missing or unreadable file
// read as an empty book.

#include "platform/services/AddressBook.h"

#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"

#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using services::AddressBook;
using services::AddressBookPerson;
using services::VCardAddressBook;

// The base class supplies `root()`, the folder the test files go into, and `loop()`, the run loop
// that delivers access answers. Tests that call the static `parse` need neither; those that build
// a book on a real path or wait for an answer depend on both.
class AddressBookTest : public testing_support::EnvironmentTest {
protected:
    // Gives back the full path, ready for a book's constructor or `setContactsFile`. The name is
    // joined to `root()` with a slash, so it has to be relative, and writing the same name twice
    // in a test replaces the first contents.
    std::string writeFile(const std::string& name, const std::string& text)
    {
        std::string path = root() + "/" + name;
        // Binary mode keeps CRLF endings and raw bytes exactly as the test spelled them. Streaming
        // a `std::string` writes its whole length, zero bytes included, which the UTF-16 file
        // needs. The stream is a temporary, so it is flushed and closed at the end of this
        // statement, before a book opens the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(AddressBookTest, CardsOfEveryVersionGiveNamesAndNumbersInFileOrder)
{
    // A 3.0 card with folding and escapes, a 2.1 card with quoted-printable
    // Chinese, a 4.0 card with a tel: address and only "FN", and CRLF endings.
    const std::string text
        = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna\\, Maria;;;\r\nFN:Anna Maria Smith\r\n"
          "TEL;TYPE=CELL:+86 138 0000 0\r\n 099\r\nitem1.TEL:010-1234\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E6=80=9D=\n=E9=9B=A8;;;\n"
          "TEL;CELL:13800000002\nEND:VCARD\n"
          "begin:vcard\nversion:4.0\nfn:Li Lei\ntel;value=uri:tel:+86-139-0000-5001\nend:vcard\n"
          "TEL:99999 outside any card\n"
          "BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nEND:VCARD\n";
    auto people = VCardAddressBook::parse(text);
    // Four cards, four people: the TEL line between the third and fourth card belongs to nobody,
    // the lower-case card counts like the others, and the last card is a person although its name
    // is empty. The assertion also guards the indexing below.
    ASSERT_EQ(people.size(), 4u);
    EXPECT_EQ(people[0].familyName, "Smith");
    EXPECT_EQ(people[0].givenName, "Anna, Maria");
    // Unfolding removes the line break and the one space after it, so "0000 0" and "099" join to
    // "0000 0099". The group prefix in "item1.TEL" does not hide the number, and the "+86" stays
    // because this value is plain text, not a tel: address.
    EXPECT_EQ(people[0].phoneNumbers, (std::vector<std::string> { "+86 138 0000 0099", "010-1234" }));
    EXPECT_EQ(people[1].familyName, "王");
    // The soft break falls between the two characters and here ends in a bare LF, so joining may
    // not depend on CRLF.
    EXPECT_EQ(people[1].givenName, "思雨");
    EXPECT_EQ(people[1].phoneNumbers, std::vector<std::string> { "13800000002" });
    EXPECT_EQ(people[2].familyName, "");
    EXPECT_EQ(people[2].givenName, "Li Lei") << "the formatted name stands in for a missing structured one";
    // From "tel:+86-139-0000-5001" the scheme, the dashes and the +86 prefix go, leaving the
    // eleven digits. Compare the first person, whose text number keeps its +86.
    EXPECT_EQ(people[2].phoneNumbers, std::vector<std::string> { "13900005001" });
    EXPECT_EQ(people[3].familyName, "");
    EXPECT_EQ(people[3].givenName, "");
    EXPECT_TRUE(people[3].phoneNumbers.empty());
}

TEST_F(AddressBookTest, CardsAsPhonesExportThem)
{
    // `what` labels a failure through `SCOPED_TRACE`. Each case describes a single person with a
    // single number, so plain strings are enough for the expectation.
    struct Case {
        const char* what;
        std::string text;
        const char* family;
        const char* given;
    };
    // One card around the lines that name the person.
    auto card = [](const std::string& lines) { return "BEGIN:VCARD\nVERSION:2.1\n" + lines + "TEL:1\nEND:VCARD\n"; };
    // The Big5 case fixes the order of decoding and unescaping. In the bytes B3 5C 3B the 5C is
    // half of a character; unescaping first would read it with the semicolon as an escaped
    // separator and run family and given name together. The byte-order mark case needs the mark
    // gone before the first line is compared with BEGIN:VCARD.
    const Case cases[] = {
        { "a byte-order mark before the first card", "\xEF\xBB\xBF" + card("N:李;雷;;;\n"), "李", "雷" },
        { "GB2312 bytes named by CHARSET", card("N;CHARSET=GB2312:\xD5\xC5;\xD7\xD3\xC4\xAB;;;\n"), "张", "子墨" },
        { "GBK quoted-printable named by CHARSET",
            card("N;CHARSET=GBK;ENCODING=QUOTED-PRINTABLE:=CD=F5;=CB=BC=D3=EA;;;\n"), "王", "思雨" },
        { "Big5 whose second byte is a backslash (許), named in quotes",
            card("N;CHARSET=\"Big5\":\xB3\x5C;\xA4\x6A\xA4\xE5;;;\n"), "許", "大文" },
        { "GBK without a CHARSET", card("N:\xD4\xF8;\xD0\xA1\xC3\xF7;;;\n"), "曾", "小明" },
        { "an empty N beside a formatted name", card("N:;;;;\nFN:王老师\n"), "", "王老师" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto people = VCardAddressBook::parse(c.text);
        // Not an assertion, because that would leave the test at the first bad case. The check for
        // an empty result below protects the indexing and lets the remaining cases run.
        EXPECT_EQ(people.size(), 1u);
        if (people.empty())
            continue;
        EXPECT_EQ(people[0].familyName, c.family);
        EXPECT_EQ(people[0].givenName, c.given);
        EXPECT_EQ(people[0].phoneNumbers.size(), 1u);
    }
    // Bytes no set can read are kept as replacement characters, never as invalid text.
    auto people = VCardAddressBook::parse("BEGIN:VCARD\nN:\xFF\xFF;A\nEND:VCARD\n");
    // Two FF bytes are not valid UTF-8, yet the card is neither dropped nor cut short: the
    // separator after them still splits the name, which is why the given name comes out as a clean
    // "A".
    ASSERT_EQ(people.size(), 1u);
    EXPECT_TRUE(os::isValidUtf8(people[0].familyName));
    EXPECT_EQ(people[0].givenName, "A");
}

// The people and numbers of cards as other phones and programs write them:
// a 2.1 card that carries its agent's card inside (the agent is part of the
// card, not a person of the book), 3.0 with the agent as an escaped text,
// and 4.0 numbers as "tel:" addresses with separators and parameters.
TEST_F(AddressBookTest, AgentsAndTelAddressesAsOtherPhonesWriteThem)
{
    // The outer vector of `numbers` runs parallel to `names`: entry i holds the numbers of person
    // i, in the order of the card's lines.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names; // family + given of each person, in order
        std::vector<std::vector<std::string>> numbers;
    };
    // A BEGIN right after an empty AGENT line opens a nested card, while a BEGIN without one
    // closes the card before it; the two cut-off cases guard that difference. Nesting has to be
    // counted, not flagged: in the second case the inner END closes only the driver's card, and
    // TEL:2 still belongs to the agent. Once the agent is closed the outer card goes on, so
    // +1-213-555-9999 reaches John Smith. In the 3.0 case the agent's breaks are a backslash and
    // an n, so it all stays one line.
    const Case cases[] = {
        { "2.1 with an AGENT card inside",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\nTEL;WORK;VOICE:+1-213-555-1234\r\nAGENT:\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Friday;Fred\r\nTEL;WORK;VOICE:+1-213-555-1235\r\nEND:VCARD\r\n"
            "EMAIL;INTERNET:john@example.com\r\nTEL;CELL:+1-213-555-9999\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:李;雷\r\nTEL:13800000003\r\nEND:VCARD\r\n",
            { "SmithJohn", "李雷" }, { { "+1-213-555-1234", "+1-213-555-9999" }, { "13800000003" } } },
        { "2.1 quoted-printable names around an AGENT whose own card has an AGENT",
            "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E6=80=9D=E9=9B=A8\n"
            "AGENT:\nBEGIN:VCARD\nN:助理;小张\nAGENT:\nBEGIN:VCARD\nN:司机;老刘\nTEL:1\nEND:VCARD\nTEL:2\nEND:VCARD\n"
            "TEL;CELL:13800000002\nEND:VCARD\n",
            { "王思雨" }, { { "13800000002" } } },
        { "3.0 with the agent as an escaped text",
            "BEGIN:VCARD\nVERSION:3.0\nN:Thomas;Susan;;;\nTEL;TYPE=CELL:+1-919-555-0000\n"
            "AGENT:BEGIN:VCARD\\nFN:Joe Friday\\nTEL:+1-919-555-7878\\nEND:VCARD\\n\nEND:VCARD\n",
            { "ThomasSusan" }, { { "+1-919-555-0000" } } },
        { "a card cut off before its END ends where the next begins",
            "BEGIN:VCARD\nVERSION:3.0\nN:断;开\nTEL:1\nBEGIN:VCARD\nVERSION:3.0\nN:完;整\nTEL:2\nEND:VCARD\n",
            { "断开", "完整" }, { { "1" }, { "2" } } },
        { "the last card of a file cut off before its END",
            "BEGIN:VCARD\nVERSION:3.0\nN:完;整\nTEL:2\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nN:断;开\nTEL:1\n",
            { "完整", "断开" }, { { "2" }, { "1" } } },
        { "4.0 tel: addresses with separators, an extension and a context",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Simon Perreault\r\nN:Perreault;Simon;;;ing. jr,M.Sc.\r\n"
            "TEL;VALUE=uri;PREF=1;TYPE=\"voice,home\":tel:+1-555-555-5555;ext=5555\r\n"
            "TEL;VALUE=uri;TYPE=home:tel:+33-01-23-45-67\r\n"
            "TEL;VALUE=uri;TYPE=cell:TEL:+86.139.0000.5001\r\n"
            "TEL;VALUE=uri:tel:7042;phone-context=example.com\r\n"
            "TEL;VALUE=uri:tel:(010)6552-1234\r\nEND:VCARD\r\n",
            { "PerreaultSimon" },
            { { "+15555555555;ext=5555", "+3301234567", "13900005001", "7042", "01065521234" } } },
        { "text numbers of 2.1 and 3.0 stay as written",
            "BEGIN:VCARD\nVERSION:3.0\nN:王;老师\nTEL;TYPE=CELL:+86 138-0000-0001\nTEL:010.6552.1234\nEND:VCARD\n",
            { "王老师" }, { { "+86 138-0000-0001", "010.6552.1234" } } },
    };
    // The tel: expectations show which parts survive: an extension is kept, a phone-context is
    // dropped, dots, dashes and brackets go, and +86 is removed while +1 and +33 stay.
    // "+86.139.0000.5001" therefore becomes "13900005001", but "+33-01-23-45-67" becomes
    // "+3301234567".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto people = VCardAddressBook::parse(c.text);
        // The people are turned into the same two parallel lists as the expectation, so a whole
        // comparison catches an extra, missing or misplaced person without any indexing, even when
        // the result is empty.
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> numbers;
        for (const auto& person : people) {
            names.push_back(person.familyName + person.givenName);
            numbers.push_back(person.phoneNumbers);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(numbers, c.numbers);
    }
}

// Cards byte for byte as phones, mail programs and web services export
// them: the transfer encoding (quoted-printable, base64) undone before the
// set is read, the set named or, where none is, the one of GB18030 and Big5
// that reads the file's bytes cleanly; a vCard 4.0 name's alternatives
// (ALTID) as one name in the user's language.
TEST_F(AddressBookTest, CardsAsExportersWriteThem)
{
    // `language` comes last and has a default, so only the cases about another reader's language
    // have to spell it out. New members without a default belong before it.
    struct Case {
        const char* exporter;
        std::string text;
        std::vector<std::string> names; // family + "|" + given of each person, in order
        std::vector<std::vector<std::string>> numbers;
        const char* language = "zh";
    };
    // Hex escapes in C++ take as many hex digits as follow, so some bytes are written as letters:
    // "\xA4j" is A4 6A because j is no hex digit, and "\xAAL" is AA 4C. Take care when editing
    // these literals, since a following letter from a to f would be absorbed into the escape. The
    // base64 names show no semicolon, yet give a family and a given name: the separators are
    // inside the encoded bytes, so the value must be decoded before it is split.
    const Case cases[] = {
        { "Android 2.1, quoted-printable UTF-8",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E6=80=9D=E9=9B=A8;;;"
            "\r\n"
            "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B=E6=80=9D=E9=9B=A8\r\nTEL;CELL:138-0013-8000\r\n"
            "END:VCARD\r\n",
            { "王|思雨" }, { { "138-0013-8000" } } },
        { "Android 2.1, a long name's soft breaks",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E6=AC=A7=E9=98=B3;=E5=B0=8F=\r\n"
            "=E6=98=8E;;;\r\nTEL;CELL:13800138001\r\nEND:VCARD\r\n",
            { "欧阳|小明" }, { { "13800138001" } } },
        { "iOS 3.0",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.4//EN\r\nN:李;雷;;;\r\nFN:李雷\r\n"
            "TEL;type=CELL;type=VOICE;type=pref:+86 138 0013 8002\r\nitem1.TEL:010-6552-1234\r\n"
            "item1.X-ABLabel:_$!<Work>!$_\r\nEND:VCARD\r\n",
            { "李|雷" }, { { "+86 138 0013 8002", "010-6552-1234" } } },
        { "Outlook 2.1, GBK in base64 named by CHARSET",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=gb2312;ENCODING=BASE64:veI7z/62qzs7Ow==\r\n"
            "FN;CHARSET=gb2312;ENCODING=BASE64:veLP/rar\r\nTEL;CELL;VOICE:13800138003\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=gb2312;ENCODING=BASE64:1cU719PEqzs7Ow==\r\n"
            "TEL;CELL;VOICE:13800138004\r\nEND:VCARD\r\n",
            { "解|晓东", "张|子墨" }, { { "13800138003" }, { "13800138004" } } },
        { "2.1 base64 as a bare parameter, GBK without a CHARSET",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;BASE64:wO47wNc7Ozs=\r\nTEL:13800138005\r\nEND:VCARD\r\n", { "李|雷" },
            { { "13800138005" } } },
        { "3.0 base64 (ENCODING=b) in UTF-8",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN;ENCODING=b;CHARSET=UTF-8:6ZmIO+e+jueOsjs7Ow==\r\nTEL:13800138006\r\n"
            "END:VCARD\r\n",
            { "陈|美玲" }, { { "13800138006" } } },
        { "an old phone's 2.1, quoted-printable GBK without a CHARSET",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:=D5=C5;=D7=D3=C4=AB;;;\r\nTEL:13800138007\r\n"
            "END:VCARD\r\n",
            { "张|子墨" }, { { "13800138007" } } },
        { "Google Contacts 3.0",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张子墨\r\nN:张;子墨;;;\r\nTEL;TYPE=CELL:138 0013 8008\r\n"
            "item1.TEL:+86 10 6552 1234\r\nitem1.X-ABLabel:\r\nCATEGORIES:myContacts\r\nEND:VCARD\r\n",
            { "张|子墨" }, { { "138 0013 8008", "+86 10 6552 1234" } } },
        { "a Taiwanese phone's 3.0 in Big5 without a CHARSET (a backslash as a second byte)",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xBB\x5C;\xC2\xBF;;;\r\nFN:\xBB\x5C\xC2\xBF\r\nTEL:0912345678\r\nEND:"
            "VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xA4\xFD;\xA4\x70\xA9\xFA;;;\r\nTEL:0912345679\r\nEND:VCARD\r\n",
            { "蓋|聶", "王|小明" }, { { "0912345678" }, { "0912345679" } } },
        { "Big5 without a CHARSET beside a photo (2.1, folded base64) and a second card",
            "BEGIN:VCARD\r\n"
            "VERSION:2.1\r\n"
            "N:\xB3\xAF;\xA4j\xA4\xE5\r\n"
            "FN:\xB3\xAF\xA4j\xA4\xE5\r\n"
            "TEL;CELL:0912-345-678\r\n"
            "PHOTO;ENCODING=BASE64;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAMYAAADGAQMAAACzVW0eAAAABlBMVEUAAAD///+l2Z/"
            "dAAAA\r\n"
            "  AnRSTlP//8i138cAAAAJcEhZcwAACxIAAAsSAdLdfvwAAAETSURBVFiF7ZZNDgIxCIVJOECP\r\n"
            "  xNV7pB6gCcLDcaqOiQsNLEpmxrTfBvl5QPrJaJNN/kLITezVQTz8wGWI/w5R7YByvylC3FmZ\r\n"
            "  rfv1MPelGlGPpfAm3xNk2yJKrfNFHWSS6BK7w/PeP5kkjBqcPc8lSARyNtVI+xLRfELwHbLH\r\n"
            "  2kNgihDTvPCaIDD+LUMszwahyjLtL7Ql1gUIphmkxft4qcRsYhmeBzSNmWdE8wkCKcH1pUaz\r\n"
            "  Cbq2W4aNW6/ougWkk6MGQ5Kfplk2CYte4YfY1CDhKYqRYqbVIfet88izwzoEQyxmBVaAs7eL\r\n"
            "  EMxbO7q6cDEyKRYBiXqsQpBtVz6oC7VCZN06zfG5TNp0cm2bbPJ7cgO5dWnGGPeSOAAAAABJ\r\n"
            "  RU5ErkJggg==\r\n"
            "\r\n"
            "END:VCARD\r\n"
            "BEGIN:VCARD\r\n"
            "VERSION:2.1\r\n"
            "N:\xAAL;\xAC\xFC\xAC\xC2\r\n"
            "TEL;CELL:0922-111-222\r\n"
            "END:VCARD\r\n",
            { "陳|大文", "林|美玲" }, { { "0912-345-678" }, { "0922-111-222" } } },
        { "Big5 without a CHARSET beside a 3.0 photo",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xB3\xAF;\xA4\x6A\xA4\xE5;;;\r\nTEL;TYPE=CELL:0912345678\r\n"
            "PHOTO;ENCODING=b;TYPE=JPEG:iVBORw0KGgoAAAANSUhEUgAAAMYAAADGAQMAAACzVW0eAAAABlBMVEUAAAD///+l2Z/"
            "dAAAAAnRSTlP//"
            "8i138cAAAAJcEhZcwAACxIAAAsSAdLdfvwAAAETSURBVFiF7ZZNDgIxCIVJOECPxNV7pB6gCcLDcaqOiQsNLEpmxrTfBvl5QPrJaJNN/"
            "kLITezVQTz8wGWI/w5R7YByvylC3FmZrfv1MPelGlGPpfAm3xNk2yJKrfNFHWSS6BK7w/"
            "PeP5kkjBqcPc8lSARyNtVI+xLRfELwHbLH2kNgihDTvPCaIDD+"
            "LUMszwahyjLtL7Ql1gUIphmkxft4qcRsYhmeBzSNmWdE8wkCKcH1pUazCbq2W4aNW6/"
            "ougWkk6MGQ5Kfplk2CYte4YfY1CDhKYqRYqbVIfet88izwzoEQyxmBVaAs7eLEMxbO7q6cDEyKRYBiXqsQpBtVz6oC7VCZN06zfG5TNp0c"
            "m2bbPJ7cgO5dWnGGPeSOAAAAABJRU5ErkJggg==\r\n"
            "END:VCARD\r\n",
            { "陳|大文" }, { { "0912345678" } } },
        { "Big5 without a CHARSET beside a Latin-1 note",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:\xB3\xAF;\xA4\x6A\xA4\xE5\r\nTEL:0912345678\r\nNOTE:Caf\xE9 M\xFCller\r\n"
            "END:VCARD\r\n",
            { "陳|大文" }, { { "0912345678" } } },
        { "a mainland phone's 3.0 in GBK without a CHARSET",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xD5\xC5;\xD7\xD3\xC4\xAB;;;\r\nTEL:13800138009\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xD4\xF8;\xD0\xA1\xC3\xF7;;;\r\nTEL:13800138010\r\nEND:VCARD\r\n",
            { "张|子墨", "曾|小明" }, { { "13800138009" }, { "13800138010" } } },
        { "vCard 4.0 alternatives, the user reading Chinese",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN;ALTID=1;LANGUAGE=zh:上官;婉清;;;\r\nN;ALTID=1;LANGUAGE=en:Shangguan;"
            "Wanqing;;;\r\n"
            "FN;ALTID=1;LANGUAGE=zh:上官婉清\r\nFN;ALTID=1;LANGUAGE=en:Wanqing Shangguan\r\n"
            "TEL;VALUE=uri;TYPE=cell:tel:+86-138-0013-8011\r\nEND:VCARD\r\n",
            { "上官|婉清" }, { { "13800138011" } } },
        { "vCard 4.0 alternatives, the user reading English",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN;ALTID=1;LANGUAGE=zh:上官;婉清;;;\r\nN;ALTID=1;LANGUAGE=en:Shangguan;"
            "Wanqing;;;\r\n"
            "TEL;VALUE=uri;TYPE=cell:tel:+86-138-0013-8011\r\nEND:VCARD\r\n",
            { "Shangguan|Wanqing" }, { { "13800138011" } }, "en" },
        { "vCard 4.0 alternatives in neither language: the first",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN;ALTID=1;LANGUAGE=zh-Hant:上官;婉清;;;\r\nN;ALTID=1;LANGUAGE=en:Shangguan;"
            "Wanqing;;;\r\n"
            "TEL;ALTID=2;VALUE=uri:tel:+86-138-0013-8011\r\nTEL;ALTID=2;VALUE=text:138 0013 8011\r\nEND:VCARD\r\n",
            { "上官|婉清" }, { { "13800138011" } }, "fr" },
        { "vCard 4.0 alternatives, the user's language second",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN;ALTID=1;LANGUAGE=en:Shangguan;Wanqing;;;\r\nN;ALTID=1;LANGUAGE=zh-CN:上官;"
            "婉清;;;\r\n"
            "N;ALTID=1;LANGUAGE=zh-TW:上官;婉淸;;;\r\nTEL:13800138011\r\nEND:VCARD\r\n",
            { "上官|婉清" }, { { "13800138011" } } },
    };
    // In the Latin-1 note case neither set reads the whole file cleanly: E9 followed by a space is
    // no valid pair in Big5 or in GB18030. The name must still come out as Big5, so one stray line
    // may not decide the set for the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exporter);
        // The language picks among lines sharing an ALTID. "zh" matches "zh-CN" and "zh-TW" by
        // their first part, and the earlier of the two wins; their given names differ in the last
        // character, so the test can tell. With "fr" nothing matches and the first line is taken.
        // Numbers with the same ALTID also count once, hence one number in that case.
        auto people = VCardAddressBook::parse(c.text, c.language);
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> numbers;
        for (const auto& person : people) {
            // The bar makes the place of the split part of the check: "上官|婉清" would differ from
            // "上|官婉清", which plain joining could not show.
            names.push_back(person.familyName + "|" + person.givenName);
            numbers.push_back(person.phoneNumbers);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(numbers, c.numbers);
    }
}

// The bytes of `text` in UTF-16, in either order, with or without a mark.
std::string utf16Bytes(const std::string& text, bool bigEndian, bool mark)
{
    // Serves only to build input for the test below, which needs the four combinations of byte
    // order and mark from one UTF-8 text.
    std::string out;
    // Neither mark contains a zero byte, so assigning it from a C string is complete.
    if (mark)
        out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // A character outside the basic plane arrives as two units, and these keep their order in both
    // forms; only the bytes within a unit swap. U+20000 is D840 DC00, written as D8 40 DC 00 or as
    // 40 D8 00 DC.
    for (char16_t unit : os::toUtf16(text)) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        // The braces build a string of exactly two chars. ASCII has a zero high byte, as in 42 00
        // for "B" in little endian, and going through a C string would lose it.
        out += bigEndian ? std::string { high, low } : std::string { low, high };
    }
    return out;
}

TEST_F(AddressBookTest, UnicodeExportsReadInEitherByteOrderWithOrWithoutAMark)
{
    // Two cards as a desktop exports them: CRLF, Chinese, a character
    // outside the basic plane, a folded number.
    const std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;子墨;;;\r\nTEL:138 0000\r\n 0000\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:王;\xF0\xA0\x80\x80明;;;\r\nTEL:139\r\nEND:VCARD\r\n";
    // Without a mark the parser has only the pattern of the bytes to tell the order by, so both
    // orders are tried that way too.
    for (bool bigEndian : { false, true }) {
        for (bool mark : { true, false }) {
            SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + (mark ? " endian with a mark" : " endian"));
            auto people = VCardAddressBook::parse(utf16Bytes(text, bigEndian, mark));
            ASSERT_EQ(people.size(), 2u);
            EXPECT_EQ(people[0].familyName, "张");
            EXPECT_EQ(people[0].givenName, "子墨");
            // Only the one space that marks the fold is removed; the space after "138" belongs to
            // the number and stays.
            EXPECT_EQ(people[0].phoneNumbers, std::vector<std::string> { "138 00000000" });
            EXPECT_EQ(people[1].givenName, "\xF0\xA0\x80\x80明");
        }
    }
    // Read from the file as the page reads it; an unpaired half of a pair is a replacement character.
    VCardAddressBook book(writeFile("unicode.vcf", utf16Bytes(text, false, true) + std::string("\x00\xD8", 2)));
    // The constructor only takes the path; it is `revert` that reads the file, so this goes
    // through reading as well as parsing.
    book.revert();
    // The stray unit is D800, the first half of a pair with nothing after it. Its length is given
    // as 2 because its first byte is zero. It stands after the last END:VCARD, so both people must
    // survive it.
    EXPECT_EQ(book.allPeople().size(), 2u);
    // A UTF-8 file with few letters is never taken for UTF-16.
    EXPECT_EQ(VCardAddressBook::parse("BEGIN:VCARD\nN:A\nTEL:1\nEND:VCARD\n").size(), 1u);
}

TEST_F(AddressBookTest, QuotedPrintableSoftBreaksJoinOnlyQuotedPrintableLines)
{
    // A name split over a soft break in every byte, and a line that only
    // mentions the encoding in its value while ending in "=".
    std::string name;
    // The six escapes are the UTF-8 bytes of two characters, so most breaks fall inside a
    // character. The bytes have to be joined across lines before they are read as UTF-8.
    for (const char* byte : { "=E7", "=8E", "=8B", "=E9", "=9B", "=B7" })
        name += std::string(byte) + "=\r\n";
    // The NOTE line names the encoding in its value, not in its parameters, so its final "=" is
    // ordinary text.
    const std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + name
        + ";;;;\r\nNOTE:not quoted-printable=\r\nTEL:1\r\nEND:VCARD\r\n";
    auto people = VCardAddressBook::parse(text);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].familyName, "王雷");
    // If the NOTE line were taken for quoted-printable, its "=" would pull the TEL line into the
    // note and this list would be empty.
    EXPECT_EQ(people[0].phoneNumbers, std::vector<std::string> { "1" });
}

// A file whose one value runs over hundreds of thousands of soft breaks is
// read whole, its value exact (bench/address_book.cpp times it up to the
// 16 MiB cap; read line by line again at each break it never finished).
TEST_F(AddressBookTest, AValueOverHundredsOfThousandsOfSoftBreaksIsReadWhole)
{
    // The family name is closed by the semicolon here, so the long run below lands wholly in the
    // given name.
    const std::string head = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;";
    const std::string tail = "\r\nTEL:1\r\nEND:VCARD\r\n";
    const std::string piece = "=41=\r\n"; // "A", then a soft break
    std::string text = head;
    // Each piece is six bytes, so the run is 2,100,000 bytes long and decodes to 350,000 letters.
    const std::size_t pieces = 350'000;
    // The extra byte is for the "Z" that ends the run.
    text.reserve(head.size() + pieces * piece.size() + tail.size() + 1);
    for (std::size_t i = 0; i < pieces; ++i)
        text += piece;
    // "Z" has no soft break after it, so the CRLF at the start of `tail` really ends the value. It
    // also marks the end of the decoded name for the checks below.
    text += "Z" + tail;
    // A file over the cap reads as an empty book, so raising `pieces` too far would fail here with
    // a clear reason and not later as a missing person.
    ASSERT_LE(text.size(), VCardAddressBook::kMaxFileBytes);
    VCardAddressBook book(writeFile("long.vcf", text));
    book.revert();
    auto people = book.allPeople();
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].familyName, "王");
    EXPECT_EQ(people[0].givenName.size(), pieces + 1);
    // Together with the size this pins the whole value: the first character that is not "A" is at
    // index 350,000, the last one, so no piece was lost, doubled or reordered. Comparing positions
    // also keeps a failure message short.
    EXPECT_EQ(people[0].givenName.find_first_not_of('A'), pieces);
    EXPECT_EQ(people[0].phoneNumbers, std::vector<std::string> { "1" });
}

TEST_F(AddressBookTest, MalformedTextGivesWhatCanBeReadAndNeverFails)
{
    EXPECT_TRUE(VCardAddressBook::parse("").empty());
    EXPECT_TRUE(VCardAddressBook::parse("not a card at all\n\x01\x02:\xff").empty());
    // A card that never ends ends with the file; a broken escape at the end is kept as typed.
    auto people = VCardAddressBook::parse("BEGIN:VCARD\nN:A\\\nEND:VCARD\nBEGIN:VCARD\nN:B;C\nTEL:1");
    // The backslash before the line end must not swallow the break, or the END line would become
    // part of the name. The second card has neither an END nor a final newline, and its last TEL
    // still counts.
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].familyName, "A\\");
    EXPECT_EQ(people[1].familyName + people[1].givenName, "BC");
    EXPECT_EQ(people[1].phoneNumbers, std::vector<std::string> { "1" });
    // Bytes that are not base64 under a base64 marker are kept as they are.
    people = VCardAddressBook::parse("BEGIN:VCARD\nN;ENCODING=b:not*base64;A\nEND:VCARD\n");
    ASSERT_EQ(people.size(), 1u);
    // "*" is outside the base64 alphabet, so the raw value is used and then split at its semicolon
    // as usual, leaving "A" out of the family name.
    EXPECT_EQ(people[0].familyName, "not*base64");
}

TEST_F(AddressBookTest, AccessIsAnsweredOnALaterTurnOfTheRunLoop)
{
    // The access value handed to the constructor is the answer the book will give, so each outcome
    // can be played without a real permission prompt.
    for (auto access : { AddressBook::Access::Granted, AddressBook::Access::Denied, AddressBook::Access::Failed }) {
        VCardAddressBook book(writeFile("one.vcf", "BEGIN:VCARD\nN:Li;Lei\nTEL:1\nEND:VCARD\n"), access);
        std::optional<AddressBook::Access> answer;
        std::string error;
        // The callback writes to locals of this loop pass by reference, so the run loop has to
        // deliver it before the pass ends; `runUntilIdle` below sees to that.
        book.requestAccess([&](AddressBook::Access a, const std::string& e) {
            answer = a;
            error = e;
        });
        EXPECT_FALSE(answer) << "the answer never arrives inside the request";
        loop().runUntilIdle();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, access);
        // Compares two truths: an error text is present exactly when the answer is `Failed`. A
        // denial is a regular answer and carries none.
        EXPECT_EQ(error.empty(), access != AddressBook::Access::Failed);
    }
}

TEST_F(AddressBookTest, TheContactsFileIsReadOnRevertAndAMissingOrHugeFileIsAnEmptyBook)
{
    auto path = writeFile("book.vcf", "BEGIN:VCARD\nN:Li;Lei\nTEL:1\nEND:VCARD\n");
    // The path is set on the class and not on a book, so it comes before `create` in each step
    // here.
    AddressBook::setContactsFile(path);
    auto book = AddressBook::create();
    EXPECT_TRUE(book->allPeople().empty()) << "nothing is read before revert";
    book->revert();
    ASSERT_EQ(book->allPeople().size(), 1u);
    EXPECT_EQ(book->allPeople()[0].givenName, "Lei");

    std::filesystem::remove(path);
    // The same book is read again, so this shows that a failed read clears the people of the
    // earlier one and does not leave them standing.
    book->revert();
    EXPECT_TRUE(book->allPeople().empty());

    AddressBook::setContactsFile(root());
    auto folder = AddressBook::create();
    folder->revert();
    EXPECT_TRUE(folder->allPeople().empty()) << "a folder is no contacts file";

    // An empty path means no contacts file at all; `revert` must still be callable.
    AddressBook::setContactsFile("");
    auto none = AddressBook::create();
    none->revert();
    EXPECT_TRUE(none->allPeople().empty());

    auto huge = writeFile("huge.vcf", "");
    // Growing the file on disk to one byte past the cap spares the test from building a string of
    // that size.
    std::filesystem::resize_file(huge, VCardAddressBook::kMaxFileBytes + 1);
    VCardAddressBook hugeBook(huge);
    hugeBook.revert();
    EXPECT_TRUE(hugeBook.allPeople().empty());
}

TEST_F(AddressBookTest, AnInstalledBackendReplacesTheDesktopBook)
{
    // Once a factory is set, `create` returns what it makes. The book has no file, and its
    // `Denied` is what identifies it below.
    AddressBook::setFactory([] { return std::make_shared<VCardAddressBook>("", AddressBook::Access::Denied); });
    auto book = AddressBook::create();
    std::optional<AddressBook::Access> answer;
    book->requestAccess([&](AddressBook::Access a, const std::string&) { answer = a; });
    loop().runUntilIdle();
    // An optional that was never filled compares unequal to a value, so this fails on a missing
    // answer too and needs no separate check.
    EXPECT_EQ(answer, AddressBook::Access::Denied);
}

} // namespace
