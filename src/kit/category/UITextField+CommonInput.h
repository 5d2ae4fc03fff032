#pragma once

namespace ui {
class TextField;
}

// Switching a text field between password and plain input.
namespace UITextFieldCommonInput {

void convertToPasswordInput(ui::TextField& field);
void convertToCommonInput(ui::TextField& field);

} // namespace UITextFieldCommonInput
