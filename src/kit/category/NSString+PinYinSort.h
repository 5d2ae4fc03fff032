#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Letter groups of names: the pinyin of a name and the index letter it sorts
// under ("A" to "Z", everything else "#"). The contacts page and every
// friend picker group and order names through these, so a name falls under
// the same letter everywhere.
namespace NSStringPinYinSort {

// "" for an empty text; else the text, without the blanks around it, in
// Latin letters: Chinese characters as
// their Mandarin pinyin, syllables apart, without tones; full-width and
// accented letters as plain ASCII ("Ｌｉｓａ" and "Lísa" give "Lisa"). The
// first character or two of a person's name are read as a surname where a
// surname is read otherwise than the character usually is ("单" is "shan",
// "曾" "zeng", "尉迟" "yu chi"); other texts that start with such a character
// ("单位座机", "查快递") are read as their words are. The text unchanged when
// the transform is not available.
std::string pinYin(std::string_view text);
// The surnames read apart from their characters' common readings, with
// their readings, in the order they are tried.
std::vector<std::pair<std::string_view, std::string_view>> surnameReadingsForTesting();
// Builds the transform the readings use (a good tenth of a second, once a
// process), so a page that is about to read many names can have it built
// beforehand, off the main thread.
void prepare();
// The letter a text is indexed under: firstLetter(pinYin(text)), reading
// only the opening characters that decide it (a large address book is
// indexed in a fraction of the time).
std::string letterOf(std::string_view text);
// "#" for an empty text; else the first character in capitals when it is a
// letter A to Z, else "#".
std::string firstLetter(std::string_view text);
// The order of names within a letter: their pinyin compared without regard
// to case ("li" and "Lisa" sort together).
bool pinYinBefore(std::string_view a, std::string_view b);

} // namespace NSStringPinYinSort
