/*
 * Appends to the caller's string in place; the joining call returns early on empty items, so they
 * add no separator.
 */
#include "NSMutableString+AppendString.h"

namespace NSMutableStringAppendString {

void appendStringEx(std::string& target, std::string_view text)
{
    target.append(text);
}

void appendString(std::string& target, std::string_view text, std::string_view split)
{
    if (text.empty())
        return;
    if (!target.empty())
        target.append(split);
    target.append(text);
}

} // namespace NSMutableStringAppendString
