/*
 * Stores wrapped layouts up to an entry count and an estimated byte total, both checked before a
 * new one goes in. Entries are not evicted singly: reaching either limit drops them all. A pointer
 * from find or a reference from keep can therefore be relied on only until the next keep or clear.
 */
#include "TextLayoutCache.h"

#include <functional>

namespace ui {

namespace {

// Enough for every text of a few long lists; a kept paragraph costs about
// its text twice over (the key and its lines).
constexpr std::size_t kMaxLayouts = 4096;
constexpr std::size_t kMaxBytes = 8u << 20;

std::size_t costOf(std::string_view text, const TextLayoutCache::Wrapped& wrapped)
{
    // A text of 100 bytes wrapped into 3 lines counts as 200 + 64 * 4 = 456.
    return 2 * text.size() + 64 * (wrapped.lines.size() + 1);
}

} // namespace

std::size_t TextLayoutCache::Hash::hash(std::string_view text, const Font& font, double maxWidth)
{
    std::size_t h = std::hash<std::string_view>()(text);
    h ^= std::hash<std::string>()(font.name()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<double>()(font.pointSize()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<double>()(maxWidth) + std::size_t(font.weight()) + (h << 6) + (h >> 2);
    return h;
}

const TextLayoutCache::Wrapped* TextLayoutCache::find(std::string_view text, const Font& font, double maxWidth) const
{
    auto it = entries_.find(Probe { text, font, maxWidth });
    return it == entries_.end() ? nullptr : &it->second;
}

const TextLayoutCache::Wrapped& TextLayoutCache::keep(
    std::string_view text, const Font& font, double maxWidth, Wrapped wrapped)
{
    const std::size_t cost = costOf(text, wrapped);
    // A layout bigger than the whole byte limit is still kept after the clearing, so the caller
    // gets a reference in that case too.
    if (entries_.size() >= kMaxLayouts || bytes_ + cost > kMaxBytes)
        clear();
    bytes_ += cost;
    auto [it, added] = entries_.insert_or_assign(Key { std::string(text), font, maxWidth }, std::move(wrapped));
    (void)added;
    return it->second;
}

void TextLayoutCache::clear()
{
    entries_.clear();
    bytes_ = 0;
}

} // namespace ui
