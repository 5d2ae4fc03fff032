#pragma once

#include "kit/data/model/DataValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The encrypted reply container: a 12-byte header ("CQEC" for a gzipped
// payload or "CQEN", version 1, payload length, little-endian) and an XXTEA
// payload. The key is the MD5 of the device UUID, the container key text
// setting and the partner id; it is derived anew for each use. The key only
// ties a container to an installation: every input of it travels in the
// request query, so it keeps nothing secret.
class CQEncrypt {
public:
    static constexpr std::size_t kHeaderSize = 12;

    // YES when the bytes are longer than the header and carry a valid one.
    static bool isCQEncryptedData(std::string_view data);

    // The plaintext (inflated for "CQEC"); nullopt on any failure.
    static std::optional<std::string> decrypt(std::string_view data);
    static std::optional<std::string> decrypt(std::string_view data, std::string_view key);
    // The plaintext of this installation's container, no longer than `cap`
    // bytes (nor the inflate cap); `tooLarge` tells a payload that passed
    // the cap from a damaged container.
    static std::optional<std::string> decrypt(std::string_view data, std::size_t cap, bool& tooLarge);

    // A container of `data`, gzipped first when asked; nullopt for empty
    // input, an empty key or a failed compression.
    static std::optional<std::string> encrypt(std::string_view data, bool needCompress);
    static std::optional<std::string> encrypt(std::string_view data, bool needCompress, std::string_view key);

    // The JSON value of an opened container, or nullopt.
    static std::optional<DataValue> decryptToDict(std::string_view data);
    // A record of the opened container's JSON object; nullptr when there is none.
    static DataItemPtr decryptToDataItem(std::string_view data);
    // A compressed container of the record as JSON; nullopt for an empty record.
    static std::optional<std::string> encryptDict(const DataItem& dict);
    static std::optional<std::string> encryptDataItem(const DataItemPtr& item);

    // The 12 header bytes: magic, version and payload length.
    static std::string containerHeader(std::string_view magic, std::int32_t version, std::int32_t length);

    // The 16 key bytes of this installation.
    static std::string getCQPass();
};
