#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

// Caches the height of N lines and the width of N characters of the system
// font, so list cells size themselves without measuring text on every layout.
// Keys are "lineheight-%d-%f-%d" and "linewidth-%d-%f-%d" (count, font size,
// bold 0 or 1); the cache lives as long as the environment.
class StringLinesUtil {
public:
    static std::shared_ptr<StringLinesUtil> sharedStringLinesUtil();
    static void destroyStringLinesUtil() { }

    static float heightForLineNum(int lines, double fontSize, bool fontBold = false);
    static float widthForWordsNum(int words, double fontSize, bool fontBold = false);

    // 0 when the count or the font size is below 1.
    float heightForLineNumOnInstance(int lines, double fontSize, bool fontBold);
    float widthForWordsNumOnInstance(int words, double fontSize, bool fontBold);
    // n times "热爱祖国" joined by "\n"; "" below 1.
    std::string stringForLineNum(int n) const;
    // n times "我"; "" below 1.
    std::string stringForWordsNum(int n) const;
    std::size_t cachedCountForTesting() const;

private:
    float metric(const char* kind, int count, double fontSize, bool fontBold, bool height);

    mutable std::mutex mutex_;
    std::map<std::string, float> cache_;
    // The same values by the exact question (height or width, count, size, bold).
    std::map<std::tuple<bool, int, double, bool>, float> asked_;
};
