#pragma once

#include <string>

class ListView;
class SectionData;

// Sizes shared by the status rows of a list.
namespace StatusCellLayout {

// The row height of an error or empty message: the larger of the standard
// cell height and the message's height at font 14 within the list's width
// less twice the padding, plus 20.
double messageRowHeight(ListView& listView, const std::string& message);
// A full-size status row: the section's `sectionHeight`, else the list's height.
double fullHeight(ListView& listView, int section);

} // namespace StatusCellLayout
