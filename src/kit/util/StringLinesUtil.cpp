#include "StringLinesUtil.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppGlobals.h"
#include "kit/data/model/DataValue.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

std::shared_ptr<StringLinesUtil> StringLinesUtil::sharedStringLinesUtil()
{
    return os::Environment::current().singleton<StringLinesUtil>();
}

float StringLinesUtil::heightForLineNum(int lines, double fontSize, bool fontBold)
{
    return sharedStringLinesUtil()->heightForLineNumOnInstance(lines, fontSize, fontBold);
}

float StringLinesUtil::widthForWordsNum(int words, double fontSize, bool fontBold)
{
    return sharedStringLinesUtil()->widthForWordsNumOnInstance(words, fontSize, fontBold);
}

float StringLinesUtil::heightForLineNumOnInstance(int lines, double fontSize, bool fontBold)
{
    return metric("lineheight", lines, fontSize, fontBold, true);
}

float StringLinesUtil::widthForWordsNumOnInstance(int words, double fontSize, bool fontBold)
{
    return metric("linewidth", words, fontSize, fontBold, false);
}

float StringLinesUtil::metric(const char* kind, int count, double fontSize, bool fontBold, bool height)
{
    if (count < 1 || fontSize < 1)
        return 0;
    std::lock_guard lock(mutex_);
    // Cells ask on every height; the exact question is answered without
    // formatting its key (a size that is not a number is never a key).
    const bool exact = !std::isnan(fontSize);
    const auto asked = std::make_tuple(height, count, fontSize, fontBold);
    if (auto it = exact ? asked_.find(asked) : asked_.end(); it != asked_.end())
        return it->second;
    char key[96];
    std::snprintf(key, sizeof key, "%s-%d-%f-%d", kind, count, fontSize, fontBold ? 1 : 0);
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (exact)
            asked_.emplace(asked, it->second);
        return it->second;
    }
    std::string sample = height ? stringForLineNum(count) : stringForWordsNum(count);
    auto size = NSStringMisc::sizeWithFontSizeBold(sample, fontSize, fontBold, FLT_MAX);
    float value = static_cast<float>(height ? size.height : size.width);
    cache_[key] = value;
    if (exact)
        asked_.emplace(asked, value);
    if (APP_DEBUG_ENABLED())
        os::Environment::current().log().debug("",
            std::string("create: ") + key + ", stringSize: {" + DataValueText::fromDouble(size.width) + ", "
                + DataValueText::fromDouble(size.height) + "}");
    return value;
}

std::string StringLinesUtil::stringForLineNum(int n) const
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out += "\n";
        out += "热爱祖国";
    }
    return out;
}

std::string StringLinesUtil::stringForWordsNum(int n) const
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "我";
    return out;
}

std::size_t StringLinesUtil::cachedCountForTesting() const
{
    std::lock_guard lock(mutex_);
    return cache_.size();
}
