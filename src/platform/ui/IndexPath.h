#pragma once

#include <compare>
#include <cstddef>

namespace ui {

// A row (or item) within a section of a table or grid.
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return { section, row }; }
    static IndexPath forItem(int item, int section) { return { section, item }; }
    int item() const { return row; }

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

struct IndexPathHash {
    std::size_t operator()(const IndexPath& p) const noexcept
    {
        return (static_cast<std::size_t>(p.section) << 32) ^ static_cast<std::size_t>(p.row);
    }
};

} // namespace ui
