/*
 * Walks down the rows of one section until a row offers a text input, and focuses that input. The
 * row loop brings a row into place, then hands its cell to the recursive view search, which
 * reports whether it met an input. The search can also be used alone to give or take focus in any
 * view tree.
 */
#include "UITableView+InputBox.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <vector>

namespace UITableViewInputBox {

bool changeFirstResponderForView(ui::View* view, bool focus, bool all)
{
    if (!view)
        return false;
    bool found = false;
    // The vector is a copy that shares ownership, so the views being walked stay alive even if a
    // focus change alters the tree.
    const std::vector<std::shared_ptr<ui::View>> subviews = view->subviews();
    for (auto& sub : subviews) {
        // Skipping a hidden view skips its whole subtree, so inputs inside a hidden container are
        // not reached.
        if (sub->isHidden())
            continue;
        bool hit = false;
        if (dynamic_cast<ui::TextField*>(sub.get()) || dynamic_cast<ui::TextView*>(sub.get())) {
            if (focus)
                sub->becomeFirstResponder();
            else
                sub->resignFirstResponder();
            hit = true;
        } else {
            hit = changeFirstResponderForView(sub.get(), focus, all);
        }
        found = found || hit;
        if (found && !all)
            return true;
    }
    return found;
}

std::optional<ui::IndexPath> focusInputBoxAtIndexPath(ui::TableView& table, std::optional<ui::IndexPath> indexPath)
{
    ui::IndexPath path = indexPath.value_or(ui::IndexPath::forRow(0, 0));
    const ui::Point offset = table.contentOffset();
    const ui::Size contentSize = table.contentSize();
    // The section is checked before its row count is asked for, so the count is requested just for
    // a section in range.
    if (path.section < 0 || path.row < 0 || path.section >= table.numberOfSections()
        || path.row >= table.numberOfRowsInSection(path.section))
        return std::nullopt;
    for (; path.row < table.numberOfRowsInSection(path.section); ++path.row) {
        // The scroll comes before the cell lookup and is not animated, so the lookup starts from
        // the new position. A row without a cell is passed over.
        table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, false);
        auto cell = table.cellForRowAtIndexPath(path);
        if (cell && changeFirstResponderForView(cell.get(), true, false))
            return path;
    }
    table.scrollRectToVisible({ offset, contentSize }, false);
    return std::nullopt;
}

} // namespace UITableViewInputBox
