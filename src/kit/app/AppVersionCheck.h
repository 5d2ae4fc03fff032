#pragma once

#include "kit/data/model/DataItem.h"

#include <memory>

// The version check. The activation report hands it the version record its
// reply carries.
// FIXME: the evaluation of the record (upgrade dialogs, the new-version badge
// and the 600 s rule) is still to come; the record is only kept.
class AppVersionCheck {
public:
    static std::shared_ptr<AppVersionCheck> sharedAppVersionCheck();
    static void onAppVersionInfo(const DataItemPtr& info);

    const DataItemPtr& appVersionInfo() const { return appVersionInfo_; }

private:
    DataItemPtr appVersionInfo_;
};
