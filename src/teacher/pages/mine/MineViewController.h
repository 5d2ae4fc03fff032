#pragma once

#include "teacher/pages/minecommon/MinePageBase.h"

// "我" of the course-provider tab bar: the header card opens the profile
// behind the login gate; the menu reaches feedback, the invitation page,
// rating and the provider settings.
class MineViewController : public MinePageBase {
public:
    std::string className() const override { return "MineViewController"; }

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onUserStatusChanged() override { loadUserInfo(); }

protected:
    void init() override;
    std::shared_ptr<MineTopUserInfoView> makeTopView() override;
    void setupListViewData() override;
};
