#pragma once

#include <string>
#include <string_view>

namespace NSMutableStringAppendString {

// Appends the text when it is not empty.
void appendStringEx(std::string& target, std::string_view text);
// Appends the text when it is not empty, with the separator before it when
// both the target and the separator are not empty.
void appendString(std::string& target, std::string_view text, std::string_view split);

} // namespace NSMutableStringAppendString
