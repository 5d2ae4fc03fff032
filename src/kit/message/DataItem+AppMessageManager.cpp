/*
 * Reads and writes the message fields of a DataItem. Each getter and setter pair goes through the
 * same key constant, so what one stores the other finds, and nothing is kept outside the record.
 */
#include "DataItem+AppMessageManager.h"

namespace DataItemAppMessageManager {

std::string AppMessage(const DataItem& item)
{
    return item.getString(kAppMessage);
}
void setAppMessage(DataItem& item, const std::string& value)
{
    // The value comes first and the key second, here and in the setters below; both are texts, so
    // a swapped pair may still compile.
    item.setString(value, kAppMessage);
}
std::string AppMessageType(const DataItem& item)
{
    return item.getString(kAppMessageType);
}
void setAppMessageType(DataItem& item, const std::string& value)
{
    item.setString(value, kAppMessageType);
}
std::string AppMessageTitle(const DataItem& item)
{
    return item.getString(kAppMessageTitle);
}
void setAppMessageTitle(DataItem& item, const std::string& value)
{
    // addMessageRecord skips this call for titles under two UTF-16 units.
    item.setString(value, kAppMessageTitle);
}
std::string AppMessageURL(const DataItem& item)
{
    return item.getString(kAppMessageURL);
}
void setAppMessageURL(DataItem& item, const std::string& value)
{
    item.setString(value, kAppMessageURL);
}
std::int64_t AppMessageBadge(const DataItem& item)
{
    return item.getLong(kAppMessageBadge);
}
void setAppMessageBadge(DataItem& item, std::int64_t value)
{
    // Stored as given; addMessageRecord has already raised negative counts to 0.
    item.setLong(value, kAppMessageBadge);
}
std::string AppMessageOKButtonText(const DataItem& item)
{
    return item.getString(kAppMessageOKButtonText);
}
void setAppMessageOKButtonText(DataItem& item, const std::string& value)
{
    item.setString(value, kAppMessageOKButtonText);
}
std::string AppMessageCancelButtonText(const DataItem& item)
{
    return item.getString(kAppMessageCancelButtonText);
}
void setAppMessageCancelButtonText(DataItem& item, const std::string& value)
{
    item.setString(value, kAppMessageCancelButtonText);
}
std::string AppMessageDataKey(const DataItem& item)
{
    return item.getString(kAppMessageDataKey);
}
void setAppMessageDataKey(DataItem& item, const std::string& value)
{
    // Set last when a record is built, because the key can be a hash of the other fields.
    item.setString(value, kAppMessageDataKey);
}

} // namespace DataItemAppMessageManager
