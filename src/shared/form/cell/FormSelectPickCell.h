#pragma once

#include "TwoChoicePickCell.h"
#include "shared/form/picker/SelectPickView.h"

#include <memory>

// Cell type 6: a title and the SelectPickView on the right; a tap writes the
// choice's code as the row's value, and binding highlights the row's code.
class FormSelectPickCell : public TwoChoicePickCell, public SelectPickViewDelegate {
public:
    std::string className() const override { return "FormSelectPickCell"; }

    void selectPickView(SelectPickView& picker, const std::string& sexType) override;

    const std::shared_ptr<SelectPickView>& selectPickView() const { return selectPickView_; }

private:
    std::shared_ptr<ui::View> makePicker() override;
    void showCode(const std::string& code) override;

    std::shared_ptr<SelectPickView> selectPickView_;
};
