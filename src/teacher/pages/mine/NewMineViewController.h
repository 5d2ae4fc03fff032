#pragma once

#include "teacher/pages/minecommon/MinePageBase.h"

// "我" of the school-mode tab bar: the header opens the personal data form;
// the menu reaches contacts, favourites, courseware, feedback, the
// invitation page, rating, points and settings.
class NewMineViewController : public MinePageBase {
public:
    std::string className() const override { return "NewMineViewController"; }

    void openUserInfo();
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void init() override;
    std::shared_ptr<MineTopUserInfoView> makeTopView() override;
    void setupListViewData() override;
};
