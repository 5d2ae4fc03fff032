#pragma once

#include "TwoChoicePickCell.h"
#include "shared/form/picker/VacateSelectPickView.h"

#include <memory>

// Cell type 19: a title and the VacateSelectPickView on the right; a tap writes the
// choice's code as the row's value, and binding highlights the row's code.
class VacateSelectorCell : public TwoChoicePickCell, public VacateSelectPickViewDelegate {
public:
    std::string className() const override { return "VacateSelectorCell"; }

    void VacateSelectPickView(::VacateSelectPickView& picker, const std::string& selectType) override;

    const std::shared_ptr<::VacateSelectPickView>& vacateSelectPickView() const { return vacateSelectPickView_; }

private:
    std::shared_ptr<ui::View> makePicker() override;
    void showCode(const std::string& code) override;

    std::shared_ptr<::VacateSelectPickView> vacateSelectPickView_;
};
