#pragma once

#include "platform/ui/TextField.h"

// The box of the date cell: no edit action (cut, copy, paste, select) is
// ever offered over it, so no edit menu shows and nothing can be selected.
class UIDateInputNoCopyTextField : public ui::TextField {
public:
    using ui::TextField::TextField;
    static std::shared_ptr<UIDateInputNoCopyTextField> create(const ui::Rect& frame = {});
    std::string className() const override { return "UIDateInputNoCopyTextField"; }
    bool canPerformAction(ui::EditAction) const override { return false; }
};
