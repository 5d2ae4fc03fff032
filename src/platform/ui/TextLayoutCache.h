#pragma once

#include "Font.h"
#include "TextMetrics.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

// Paragraphs already wrapped, by text, font and width. A row's height is
// measured before the row is drawn at the same width, and a list measures the
// same texts again on every reload, so each is laid out once. Kept per
// measurer: the toolkit empties it when the measurer changes.
class TextLayoutCache {
public:
    struct Wrapped {
        std::vector<TextLine> lines; // every line the text needs (none for "")
        double lineHeight = 0;
    };

    // The kept layout of `text`, or null.
    const Wrapped* find(std::string_view text, const Font& font, double maxWidth) const;
    // Keeps `wrapped` and hands back the kept copy; a full cache is emptied
    // first, so a long session's texts do not grow it for ever.
    const Wrapped& keep(std::string_view text, const Font& font, double maxWidth, Wrapped wrapped);
    void clear();
    std::size_t sizeForTesting() const { return entries_.size(); }

private:
    struct Key {
        std::string text;
        Font font;
        double maxWidth = 0;
    };
    struct Probe {
        std::string_view text;
        const Font& font;
        double maxWidth;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return hash(k.text, k.font, k.maxWidth); }
        std::size_t operator()(const Probe& p) const { return hash(p.text, p.font, p.maxWidth); }
        static std::size_t hash(std::string_view text, const Font& font, double maxWidth);
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const
        {
            return a.maxWidth == b.maxWidth && a.text == b.text && a.font == b.font;
        }
        bool operator()(const Probe& a, const Key& b) const
        {
            return a.maxWidth == b.maxWidth && a.text == b.text && a.font == b.font;
        }
        bool operator()(const Key& a, const Probe& b) const { return (*this)(b, a); }
    };

    std::unordered_map<Key, Wrapped, Hash, Equal> entries_;
    std::size_t bytes_ = 0;
};

} // namespace ui
