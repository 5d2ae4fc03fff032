#pragma once

#include <string>

class FormMultiInputViewController;

// Hears the text the full-page input hands back on done.
class FormMultiInputViewControllerDelegate {
public:
    virtual ~FormMultiInputViewControllerDelegate() = default;
    virtual void onFormMultiInputViewController(FormMultiInputViewController& page, const std::string& inputText) = 0;
};
