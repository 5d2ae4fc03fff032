#pragma once

#include "platform/ui/IndexPath.h"

#include <optional>

namespace ui {
class TableView;
class View;
} // namespace ui

// Moving the input focus through the rows of a form table.
namespace UITableViewInputBox {

// Focuses the first text input at `indexPath` (row 0 of section 0 when
// none), or in the next rows of that section that have one, scrolling each
// row to the middle; returns the row that took the focus. Nothing (and no
// scrolling) for a row outside the table; when no row takes it, the table
// scrolls back to where it was.
std::optional<ui::IndexPath> focusInputBoxAtIndexPath(ui::TableView& table, std::optional<ui::IndexPath> indexPath);
// Gives (`focus`) or takes the focus to the shown text inputs in `view`'s
// subtree, depth first; without `all` it stops at the first. True when one was found.
bool changeFirstResponderForView(ui::View* view, bool focus, bool all);

} // namespace UITableViewInputBox
