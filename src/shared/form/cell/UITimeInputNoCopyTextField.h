#pragma once

#include "platform/ui/TextField.h"

// The box of the time cell: refuses every edit action, like the date box.
class UITimeInputNoCopyTextField : public ui::TextField {
public:
    using ui::TextField::TextField;
    static std::shared_ptr<UITimeInputNoCopyTextField> create(const ui::Rect& frame = {});
    std::string className() const override { return "UITimeInputNoCopyTextField"; }
    bool canPerformAction(ui::EditAction) const override { return false; }
};
