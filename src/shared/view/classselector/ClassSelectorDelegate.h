#pragma once

#include <string>

class ClassSelector;

// The owner of a class picker: receives the ids of the checked classes,
// joined with ",", when the user confirms.
class ClassSelectorDelegate {
public:
    virtual ~ClassSelectorDelegate() = default;
    virtual void selector(ClassSelector& selector, const std::string& ids) = 0;
};
