#pragma once

#include <string>

class ORVTagView;

// Told the text of a tapped tag.
class ORVTagViewDelagate {
public:
    virtual ~ORVTagViewDelagate() = default;
    virtual void tagValue(ORVTagView& view, const std::string& value) { }
};
