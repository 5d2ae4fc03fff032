#pragma once

#include "shared/view/BaseViewController.h"

#include "shared/api/PhoneProof.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

// Page 2 of the start-up registration: the identity, one of three role
// buttons (1 organisation leader, 2 organisation teacher, 3 entrusted
// teacher); "下一步" opens the profile with the chosen role.
class ChooseIdentityViewController : public BaseViewController {
public:
    static std::shared_ptr<ChooseIdentityViewController> openChooseIdentityViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& phone, PhoneProof proof = {});
    std::string className() const override { return "ChooseIdentityViewController"; }

    void onOrganizationLeader();
    void onOrganizationTeacher();
    void onEntrustTeacher();
    // Enables "下一步" exactly while a role is selected.
    void checkSelect();
    void jumpToData();

    std::int32_t roleId() const { return roleId_; }
    const std::string& phone() const { return phone_; }
    const std::shared_ptr<ui::Button>& roleButton(std::size_t index) const { return roleButtons_.at(index); }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }

protected:
    void viewDidLoad() override;

private:
    void onRole(std::size_t index);

    std::int32_t roleId_ = 0;
    std::string phone_;
    // The checked phone's proof pair, carried to the profile and the account.
    PhoneProof proof_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::array<std::shared_ptr<ui::Button>, 3> roleButtons_;
    std::shared_ptr<ui::Button> nextButton_;
};
