#include "NSMutableDictionary+ORV.h"

#include "kit/data/model/DataItem.h"

namespace NSMutableDictionaryORV {

void setObjectEx(DataItem& dictionary, const DataValue& value, const std::optional<std::string>& key)
{
    if (!key || value.isNil())
        return;
    dictionary.setObject(value, *key);
}

} // namespace NSMutableDictionaryORV
