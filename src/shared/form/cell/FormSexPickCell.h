#pragma once

#include "TwoChoicePickCell.h"
#include "shared/form/picker/SexPickView.h"

#include <memory>

// Cell type 5: a title and the SexPickView on the right; a tap writes the
// choice's code as the row's value, and binding highlights the row's code.
class FormSexPickCell : public TwoChoicePickCell, public SexPickViewDelegate {
public:
    std::string className() const override { return "FormSexPickCell"; }

    void sexPickView(SexPickView& picker, const std::string& sexType) override;

    const std::shared_ptr<SexPickView>& sexPickView() const { return sexPickView_; }

private:
    std::shared_ptr<ui::View> makePicker() override;
    void showCode(const std::string& code) override;

    std::shared_ptr<SexPickView> sexPickView_;
};
