/*
 * Each conversion writes the secure-entry flag just when it differs, so a field already in the
 * wanted mode is left untouched.
 */
#include "UITextField+CommonInput.h"

#include "platform/ui/TextField.h"

namespace UITextFieldCommonInput {

void convertToPasswordInput(ui::TextField& field)
{
    if (!field.isSecureTextEntry())
        field.setSecureTextEntry(true);
}

void convertToCommonInput(ui::TextField& field)
{
    if (field.isSecureTextEntry())
        field.setSecureTextEntry(false);
}

} // namespace UITextFieldCommonInput
