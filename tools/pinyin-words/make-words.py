#!/usr/bin/env python3
"""Writes src/kit/category/NSString+PinYinWords.h: the words of two or three
characters that open with a character the contact letters read as a surname
("单", "查", "区" ...), from jieba's dictionary (python3-jieba, MIT licence),
leaving out what it marks as a person's name and what it has seen fewer than
100 times.

    tools/pinyin-words/make-words.py /usr/lib/python3/dist-packages/jieba/dict.txt
    clang-format -i src/kit/category/NSString+PinYinWords.h
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = ROOT / "src/kit/category/NSString+PinYinSort.cpp"
TARGET = ROOT / "src/kit/category/NSString+PinYinWords.h"
MIN_COUNT = 100


def main(dictionary):
    surnames = {c for c, _ in re.findall(r'\{ "([^"]+)", "([a-z ]+)" \}', SOURCE.read_text()) if len(c) == 1}
    words = []
    for line in open(dictionary, encoding="utf-8"):
        word, count, tag = line.split()
        if len(word) in (2, 3) and word[0] in surnames and not tag.startswith("nr") and int(count) >= MIN_COUNT:
            words.append(word)
    words.sort()
    rows, row = [], "   "
    for word in words:
        item = f' u"{word}",'
        if len(row) + len(item) > 118:
            rows.append(row)
            row = "   "
        row += item
    rows.append(row)
    TARGET.write_text(
        "#pragma once\n\n"
        "#include <string_view>\n\n"
        "// Words of two or three characters that open with a character read as a\n"
        "// surname, from jieba's dictionary: those it does not mark as a person's\n"
        f"// name and has seen at least {MIN_COUNT} times. Made by tools/pinyin-words/make-words.py;\n"
        "// not edited by hand.\n"
        "namespace NSStringPinYinWords {\n\n"
        "inline constexpr std::u16string_view kWords[] = {\n" + "\n".join(rows) + "\n};\n\n"
        "} // namespace NSStringPinYinWords\n")
    print(f"{len(words)} words")


if __name__ == "__main__":
    main(sys.argv[1])
