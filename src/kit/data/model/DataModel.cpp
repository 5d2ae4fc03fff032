#include "DataModel.h"

#include "DataItem.h"
#include "DataItemArray.h"
#include "DataResult.h"

DataValue DataModel::convertToJSONObject(const DataValue& value)
{
    switch (value.kind()) {
    case DataValue::Kind::String:
    case DataValue::Kind::Integer:
    case DataValue::Kind::Unsigned:
    case DataValue::Kind::Double:
    case DataValue::Kind::Boolean:
        return value;
    case DataValue::Kind::Item:
        return value.item()->toJSONObject();
    case DataValue::Kind::Array:
        return value.array()->toJSONArray();
    case DataValue::Kind::Result:
        return value.result()->toJSONObject();
    default:
        return {};
    }
}
