/*
 * Computes item frames, header frames and the content size for a list of sections. Items are
 * gathered greedily into lines, and each section adds its header, insets, lines and footer to one
 * running position. Vertical and horizontal grids share the arithmetic with the axes swapped.
 */
#include "CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(
    Size bounds, const std::vector<int>& counts, const std::function<Size(IndexPath)>& sizeFor) const
{
    // Worked in "along" (across the line) and "down" (line after line) terms.
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    auto along = [&](Size s) { return vertical ? s.width : s.height; };
    auto down = [&](Size s) { return vertical ? s.height : s.width; };
    const double leadIn = vertical ? sectionInset.left : sectionInset.top;
    const double leadOut = vertical ? sectionInset.right : sectionInset.bottom;
    const double startIn = vertical ? sectionInset.top : sectionInset.left;
    const double startOut = vertical ? sectionInset.bottom : sectionInset.right;
    const double space = along(bounds) - leadIn - leadOut;

    Result r;
    double pos = 0;
    for (std::size_t s = 0; s < counts.size(); ++s) {
        Size header = headerReferenceSize;
        r.headers.push_back(
            vertical ? Rect(0, pos, bounds.width, header.height) : Rect(pos, 0, header.width, bounds.height));
        pos += down(header) + startIn;
        std::vector<Rect> frames;
        std::vector<Size> sizes;
        for (int i = 0; i < counts[s]; ++i)
            sizes.push_back(sizeFor ? sizeFor({ int(s), i }) : itemSize);
        std::size_t i = 0;
        while (i < sizes.size()) {
            // Fill one line.
            std::size_t first = i;
            double used = along(sizes[i]);
            double depth = down(sizes[i]);
            ++i;
            // The first item is taken without a test, so one wider than the line still gets placed
            // and the loop moves on. The 0.001 absorbs rounding when items fill the line exactly.
            while (i < sizes.size() && used + minimumInteritemSpacing + along(sizes[i]) <= space + 0.001) {
                used += minimumInteritemSpacing + along(sizes[i]);
                depth = std::max(depth, down(sizes[i]));
                ++i;
            }
            std::size_t n = i - first;
            bool full = i < sizes.size();
            double gap = minimumInteritemSpacing;
            // With a space of 320, items of 100 and a minimum of 5, three items use 310, so the
            // gap becomes 5 + 10 / 2 = 10.
            if (full && n > 1)
                gap = minimumInteritemSpacing + (space - used) / double(n - 1);
            // A lone item is centred when more items follow, as it has no gap to widen.
            double a = leadIn + ((full && n == 1) ? (space - used) / 2 : 0);
            for (std::size_t k = first; k < i; ++k) {
                Size sz = sizes[k];
                // Items less deep than the line are centred in it.
                double d = pos + (depth - down(sz)) / 2;
                frames.push_back(vertical ? Rect(a, d, sz.width, sz.height) : Rect(d, a, sz.width, sz.height));
                a += along(sz) + gap;
            }
            // Line spacing goes between lines, not after the last.
            pos += depth + (i < sizes.size() ? minimumLineSpacing : 0);
        }
        pos += startOut + down(footerReferenceSize);
        r.items.push_back(std::move(frames));
    }
    r.contentSize = vertical ? Size { bounds.width, pos } : Size { pos, bounds.height };
    return r;
}

} // namespace ui
