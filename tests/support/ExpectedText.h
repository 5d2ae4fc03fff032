#pragma once

#include <string>
#include <utility>

namespace testing_support {

// An expected text in a table of cases: a fixed one, or one read through a
// getter when the case is checked (the kit's own texts follow the string
// tables of the environment the test runs in, which the table outlives).
class ExpectedText {
public:
    ExpectedText(const char* text)
        : text_(text)
    {
    }
    ExpectedText(std::string text)
        : text_(std::move(text))
    {
    }
    ExpectedText(std::string (*getter)())
        : getter_(getter)
    {
    }
    std::string operator()() const { return getter_ ? getter_() : text_; }

private:
    std::string text_;
    std::string (*getter_)() = nullptr;
};

} // namespace testing_support
