#pragma once

#include <string>

class SectionData;

// The texts of a section's error and empty rows.
namespace SectionDataErrorTableCell {

// The detail key under which a page keeps its own text for the row.
inline constexpr const char* kErrorTableCellTipsMessageKey = "<&ErrorTableCellTipsMessageKey&>";

void setErrorTipsMessage(SectionData& section, const std::string& text);
// The reply's message when not empty, else the page's text, else `defaultText`.
std::string getErrorTipsMessageWithDefault(const SectionData& section, const std::string& defaultText);
// The same with "Data loading error, please click retry!" as default.
std::string getErrorTipsMessage(const SectionData& section);

} // namespace SectionDataErrorTableCell
