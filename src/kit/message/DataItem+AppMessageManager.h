/*
 * Gives a plain DataItem the typed fields of a server message, so records can go through the queue
 * and the database without a class of their own. AppMessageManager fills them with the setters and
 * reads them back to show, match and delete a message.
 */
#pragma once

#include "kit/data/model/DataItem.h"

#include <cstdint>
#include <string>

// The fields of a server message record; each field's record key is its name.
// The badge is a 64-bit integer, the others are texts.
namespace DataItemAppMessageManager {

// These names are saved with each record; after a rename, rows stored earlier would no longer
// answer to the getter.
inline constexpr const char* kAppMessage = "AppMessage";
inline constexpr const char* kAppMessageType = "AppMessageType";
inline constexpr const char* kAppMessageTitle = "AppMessageTitle";
inline constexpr const char* kAppMessageURL = "AppMessageURL";
inline constexpr const char* kAppMessageBadge = "AppMessageBadge";
inline constexpr const char* kAppMessageOKButtonText = "AppMessageOKButtonText";
inline constexpr const char* kAppMessageCancelButtonText = "AppMessageCancelButtonText";
// The queue uses this field as its unique key, and the database row is saved under its value.
inline constexpr const char* kAppMessageDataKey = "AppMessageDataKey";

std::string AppMessage(const DataItem& item);
void setAppMessage(DataItem& item, const std::string& value);
std::string AppMessageType(const DataItem& item);
void setAppMessageType(DataItem& item, const std::string& value);
std::string AppMessageTitle(const DataItem& item);
void setAppMessageTitle(DataItem& item, const std::string& value);
// Only carried along for the callbacks, which receive the whole record.
std::string AppMessageURL(const DataItem& item);
void setAppMessageURL(DataItem& item, const std::string& value);
std::int64_t AppMessageBadge(const DataItem& item);
void setAppMessageBadge(DataItem& item, std::int64_t value);
std::string AppMessageOKButtonText(const DataItem& item);
void setAppMessageOKButtonText(DataItem& item, const std::string& value);
std::string AppMessageCancelButtonText(const DataItem& item);
void setAppMessageCancelButtonText(DataItem& item, const std::string& value);
std::string AppMessageDataKey(const DataItem& item);
void setAppMessageDataKey(DataItem& item, const std::string& value);

} // namespace DataItemAppMessageManager
