/*
 * Builds and opens the encrypted container. Encrypting compresses if asked, enciphers, and puts
 * the header in front; decrypting checks the header, deciphers, and inflates only when the magic
 * says so. The JSON and record functions sit on top of the forms that take no key, which derive it
 * through getCQPass at each call. The header stays in the clear, so a container can be recognised
 * without a key.
 */
#include "CQEncrypt.h"

#include "CQCompress.h"
#include "xxtea.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/parser/DataJson.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

enum class Magic { None, Compressed, Plain };

// Letter case is ignored, so "cqec" counts as "CQEC". The length test comes first because the view
// may end before four bytes.
Magic magicOf(std::string_view data)
{
    if (data.size() < 4)
        return Magic::None;
    if (strncasecmp(data.data(), "CQEC", 4) == 0)
        return Magic::Compressed;
    if (strncasecmp(data.data(), "CQEN", 4) == 0)
        return Magic::Plain;
    return Magic::None;
}

} // namespace

bool CQEncrypt::isCQEncryptedData(std::string_view data)
{
    // More than 12 bytes also means that the reads at offsets 4 and 8 stay inside the data.
    if (data.size() <= kHeaderSize || magicOf(data) == Magic::None)
        return false;
    if (intFromBytes(data.data() + 4) != 1)
        return false;
    std::int64_t length = intFromBytes(data.data() + 8);
    // The stated length must match exactly: a container of 20 bytes has to state 8. Cut-off data
    // and trailing bytes both fail.
    return length > 0 && length == static_cast<std::int64_t>(data.size() - kHeaderSize);
}

std::optional<std::string> CQEncrypt::decrypt(std::string_view data)
{
    // Tested before the key is derived, to spare that work for data that cannot be a container.
    if (data.size() <= kHeaderSize)
        return std::nullopt;
    return decrypt(data, getCQPass());
}

std::optional<std::string> CQEncrypt::decrypt(std::string_view data, std::string_view key)
{
    if (key.empty() || !isCQEncryptedData(data))
        return std::nullopt;
    auto plain = xxtea_decrypt_bytes(data.substr(kHeaderSize), key);
    if (!plain)
        return std::nullopt;
    if (magicOf(data) == Magic::Plain)
        return plain;
    return CQCompress::gzipDeCompressData(*plain);
}

std::optional<std::string> CQEncrypt::decrypt(std::string_view data, std::size_t cap, bool& tooLarge)
{
    // Cleared first, so that a failure before the size is known does not read as a payload past
    // the cap.
    tooLarge = false;
    if (data.size() <= kHeaderSize || !isCQEncryptedData(data))
        return std::nullopt;
    std::string key = getCQPass();
    if (key.empty())
        return std::nullopt;
    auto plain = xxtea_decrypt_bytes(data.substr(kHeaderSize), key);
    if (!plain)
        return std::nullopt;
    // A caller can lower the inflate cap but not raise it.
    cap = std::min(cap, CQCompress::kInflateCap);
    if (magicOf(data) == Magic::Plain) {
        // An uncompressed payload never reaches the inflater, so the cap is applied here, after
        // deciphering.
        if (plain->size() <= cap)
            return plain;
        tooLarge = true;
        return std::nullopt;
    }
    return CQCompress::gzipDeCompressData(*plain, cap, tooLarge);
}

std::optional<std::string> CQEncrypt::encrypt(std::string_view data, bool needCompress)
{
    return encrypt(data, needCompress, getCQPass());
}

std::optional<std::string> CQEncrypt::encrypt(std::string_view data, bool needCompress, std::string_view key)
{
    if (data.empty() || key.empty())
        return std::nullopt;
    // Declared outside the branch because data is pointed at its bytes below and is still read
    // after the branch ends.
    std::optional<std::string> zipped;
    if (needCompress) {
        zipped = CQCompress::gzipCompressData(data);
        if (!zipped || zipped->empty())
            return std::nullopt;
        data = *zipped;
    }
    std::string payload = xxtea_encrypt_bytes(data, key);
    // The length is that of the enciphered payload, not of the text, as isCQEncryptedData compares
    // it with the bytes after the header.
    return containerHeader(needCompress ? "CQEC" : "CQEN", 1, static_cast<std::int32_t>(payload.size())) + payload;
}

std::optional<DataValue> CQEncrypt::decryptToDict(std::string_view data)
{
    auto plain = decrypt(data);
    if (!plain)
        return std::nullopt;
    return DataJson::parse(*plain, DataJson::spareOf(*plain));
}

DataItemPtr CQEncrypt::decryptToDataItem(std::string_view data)
{
    auto plain = decrypt(data);
    if (!plain)
        return nullptr;
    auto item = DataItem::create();
    // The record is handed out only when the whole parse succeeds; a partly filled one is dropped.
    return DataJson::parseObjectInto(*plain, *item) ? item : nullptr;
}

std::optional<std::string> CQEncrypt::encryptDict(const DataItem& dict)
{
    if (dict.isEmpty())
        return std::nullopt;
    std::string json = DataJson::writeItem(dict);
    if (json.empty())
        return std::nullopt;
    return encrypt(json, true);
}

std::optional<std::string> CQEncrypt::encryptDataItem(const DataItemPtr& item)
{
    return item ? encryptDict(*item) : std::nullopt;
}

std::string CQEncrypt::containerHeader(std::string_view magic, std::int32_t version, std::int32_t length)
{
    // Zero-filled, so a magic shorter than four characters leaves zero bytes rather than shifting
    // the numbers that follow.
    std::string out(kHeaderSize, '\0');
    std::memcpy(out.data(), magic.data(), std::min<std::size_t>(magic.size(), 4));
    intToBytes(version, out.data() + 4);
    intToBytes(length, out.data() + 8);
    return out;
}

std::string CQEncrypt::getCQPass()
{
    // The order of the parts belongs to the key: another order gives another digest, and
    // containers made before would no longer open.
    std::string source = UUID::getUUID() + AppSettings::current().containerKeyText + AppSettings::current().partnerId();
    // A failed digest gives an empty key, which encrypt and decrypt refuse.
    return NSStringMisc::md5Data(source).value_or("");
}
