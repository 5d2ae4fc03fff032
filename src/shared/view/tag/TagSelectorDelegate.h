#pragma once

#include <string>

class TagSelector;

// Told the tag chosen in a tag selector.
class TagSelectorDelegate {
public:
    virtual ~TagSelectorDelegate() = default;
    // The popup, the chosen tag's text and its index among the candidates.
    virtual void tagIndex(TagSelector& selector, const std::string& tag, int index) { }
};
