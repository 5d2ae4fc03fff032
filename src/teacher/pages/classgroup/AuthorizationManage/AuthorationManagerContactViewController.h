#pragma once

#include "shared/pages/chat/chatgroup/CreateMessageGroupViewController.h"

#include "kit/data/model/DataValue.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
}

// "通讯录": the parents of the session's class, ticked one by one; "确定"
// hands the ticked parents, each with all four publishing rights on, to the
// rights page and goes back to it. The rows come in one section as the
// service lists them.
class AuthorationManagerContactViewController : public CreateMessageGroupViewController {
public:
    using Block = std::function<void(const DataItemArrayPtr& chosen)>;

    static constexpr double kButtonHeight = 48;

    std::string className() const override { return "AuthorationManagerContactViewController"; }

    // Called with the chosen parents when "确定" is confirmed.
    void setMyblock(Block block) { myblock_ = std::move(block); }
    // "确定".
    void onConfirmed();
    // The ticked parents with their rights set, in list order.
    DataItemArrayPtr checkedParents() const;

    // The picker shows no right bar button.
    void updateRightButtonText() override;
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

protected:
    void viewDidLoad() override;

private:
    Block myblock_;
    std::shared_ptr<ui::Button> confirmButton_;
};
