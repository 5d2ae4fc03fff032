#include "ChooseIdentityViewController.h"

#include "PerfectDataViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/ViewUtil.h"

std::shared_ptr<ChooseIdentityViewController> ChooseIdentityViewController::openChooseIdentityViewController(
    const std::shared_ptr<ui::ViewController>& from, const std::string& phone, PhoneProof proof)
{
    auto page = create<ChooseIdentityViewController>();
    page->phone_ = phone;
    page->proof_ = std::move(proof);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void ChooseIdentityViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("请选择身份");
    auto& root = *view();
    root.setBackgroundColor(ui::Color::hex(0xC3E8D3));
    const double w = root.frame().width();
    const double h = root.frame().height();

    titleLabel_ = ViewUtil::labelBlack(45);
    titleLabel_->setText("我是 ？");
    titleLabel_->setTextColor(ui::Color::hex(0x1E7845));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFrame({ (w - 150) / 2, 97, 150, ui::TextMetrics::lineHeight(ui::Font::systemFont(45)) });
    root.addSubview(titleLabel_);

    const std::array<std::pair<ui::ImagePtr, ui::ImagePtr>, 3> pictures { {
        { ImageBtn::affirm_organization_normal(), ImageBtn::affirm_organization_selected() },
        { ImageBtn::affirm_organizationteacher_normal(), ImageBtn::affirm_organizationteacher_selected() },
        { ImageBtn::affirm_entrustteacher_normal(), ImageBtn::affirm_entrustteacher_selected() },
    } };
    const std::array<void (ChooseIdentityViewController::*)(), 3> actions {
        &ChooseIdentityViewController::onOrganizationLeader,
        &ChooseIdentityViewController::onOrganizationTeacher,
        &ChooseIdentityViewController::onEntrustTeacher,
    };
    for (std::size_t i = 0; i < roleButtons_.size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { (w - 290) * 0.5 + 100.0 * i, 192, 90, 90 });
        button->setTag(100 + static_cast<int>(i));
        // The role pictures are wider than high: shown whole in the square, not stretched.
        button->setImage(pictures[i].first);
        button->setImage(pictures[i].second, ui::ControlState::Selected);
        button->setImage(pictures[i].second, ui::ControlState::Selected | ui::ControlState::Highlighted);
        button->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, actions[i]));
        root.addSubview(button);
        roleButtons_[i] = button;
    }

    nextButton_ = ui::Button::create(ui::ButtonType::Custom, { (w - 164) / 2, h - 150 - 49, 164, 49 });
    nextButton_->setTitle(std::string("下一步"));
    nextButton_->setTitleColor(ui::Color::hex(0xF88551));
    nextButton_->titleLabel().setFont(ui::Font::systemFont(15));
    // The button's backgrounds are rounded squares whose middle stretches.
    nextButton_->setBackgroundImage(ImageBtn::affirm_button_bg_normal()->stretchable(14, 14));
    nextButton_->setBackgroundImage(
        ImageBtn::affirm_button_bg_selected()->stretchable(14, 14), ui::ControlState::Highlighted);
    nextButton_->setEnabled(false);
    nextButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ChooseIdentityViewController::jumpToData));
    root.addSubview(nextButton_);
}

void ChooseIdentityViewController::onRole(std::size_t index)
{
    auto& tapped = *roleButtons_[index];
    tapped.setSelected(!tapped.isSelected());
    if (tapped.isSelected()) {
        roleId_ = static_cast<std::int32_t>(index) + 1;
        for (std::size_t i = 0; i < roleButtons_.size(); ++i) {
            if (i != index)
                roleButtons_[i]->setSelected(false);
        }
    }
    checkSelect();
}

void ChooseIdentityViewController::onOrganizationLeader()
{
    onRole(0);
}

void ChooseIdentityViewController::onOrganizationTeacher()
{
    onRole(1);
}

void ChooseIdentityViewController::onEntrustTeacher()
{
    onRole(2);
}

void ChooseIdentityViewController::checkSelect()
{
    bool any = false;
    for (const auto& button : roleButtons_)
        any = any || button->isSelected();
    nextButton_->setEnabled(any);
}

void ChooseIdentityViewController::jumpToData()
{
    checkSelect();
    if (!nextButton_->isEnabled())
        return;
    PerfectDataViewController::openWithPerfectDataViewController(sharedController(), roleId_, phone_, proof_);
}
