#pragma once

#include <string>
#include <string_view>

// Letter groups of names: the pinyin of a text and the index letter it sorts
// under ("A" to "Z", everything else "#").
namespace NSStringPinYinSort {

// "" for an empty text; else the text in Latin letters (Mandarin readings
// for Chinese characters) without accents; the text unchanged when the
// transform is not available.
std::string pinYin(std::string_view text);
// "#" for an empty text; else the first character in capitals when it is a
// letter A to Z, else "#".
std::string firstLetter(std::string_view text);

} // namespace NSStringPinYinSort
