// Dictionaries (lists of entries by type) and institution names found by
// part of their name or pinyin.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using Access = OperationTable::Access;

// Matches shown at most for one search.
constexpr std::size_t kMaxMatches = 20;

bool isTypeNumber(const std::string& text)
{
    return !text.empty() && text.size() < 9
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The entries of one dictionary type as "id" and "value".
DataResultPtr getDict(ApiCall& call)
{
    std::string type = call.param("type");
    if (type.empty())
        return ApiReply::failure("缺少参数：type");
    if (!isTypeNumber(type))
        return ApiReply::failure("参数格式错误：type");
    auto entries = call.school.collection("dicts");
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < entries->size(); ++i) {
        auto entry = entries->getItem(i);
        if (entry && entry->getString("type") == type)
            rows->addObject(
                DataItem::fromDictionary({ { "id", entry->getString("id") }, { "value", entry->getString("value") } }));
    }
    return ApiReply::rows(rows);
}

// Institutions whose name or pinyin holds the key (blanks around it aside, letters in
// any case); every institution for an empty key.
DataResultPtr getProviderName(ApiCall& call)
{
    if (!call.params->hasKey("key"))
        return ApiReply::failure("缺少参数：key");
    const std::string key = lowerAscii(trimBlanks(call.param("key")));
    auto providers = call.school.collection("providers");
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < providers->size() && rows->size() < kMaxMatches; ++i) {
        auto provider = providers->getItem(i);
        if (!provider)
            continue;
        const std::string name = provider->getString("value");
        if (key.empty() || name.find(key) != std::string::npos
            || lowerAscii(provider->getString("pinyin")).find(key) != std::string::npos)
            rows->addObject(DataItem::fromDictionary({ { "id", provider->getString("id") }, { "value", name } }));
    }
    return ApiReply::rows(rows);
}

} // namespace

void addDictOperations(OperationTable& table)
{
    table.add(ApiPath::dict::getDict, Access::Registering, getDict);
    table.add(ApiPath::dict::getProviderName, Access::Registering, getProviderName);
}
