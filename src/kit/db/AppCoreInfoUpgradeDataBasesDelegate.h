#pragma once

class AppCoreInfo;

// An application that must migrate databases of an older version sets one
// of these on the shared AppCoreInfo; `resourceInit` calls it.
class AppCoreInfoUpgradeDataBasesDelegate {
public:
    virtual ~AppCoreInfoUpgradeDataBasesDelegate() = default;
    virtual void upgradeDataBases(AppCoreInfo& info) = 0;
};
