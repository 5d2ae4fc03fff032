#pragma once

#include "kit/data/model/DataValue.h"

// Form values kept in ordinary keys of a record.
namespace DataItemFormData {

// A new record holding the session's "userId" and "userToken" as they are now.
DataItemPtr itemWithUserInfo();

// The boolean under "checked" (NO when missing).
bool checked(const DataItem& item);
void setChecked(DataItem& item, bool value);
// The boolean under "focused" (NO when missing).
bool focused(const DataItem& item);
void setFocused(DataItem& item, bool value);

} // namespace DataItemFormData
