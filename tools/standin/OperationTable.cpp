#include "OperationTable.h"

#include "kit/data/model/DataItem.h"

std::string ApiCall::param(std::string_view key) const
{
    return params ? params->getString(key) : std::string();
}

int ApiCall::intParam(std::string_view key, int fallback) const
{
    if (!params || !params->hasKey(key))
        return fallback;
    return params->getInt(key);
}

const UploadedFile* ApiCall::file(std::string_view name) const
{
    for (const auto& part : files) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

OperationTable OperationTable::standard()
{
    OperationTable table;
    addAccountOperations(table);
    addSchoolOperations(table);
    addGrowthOperations(table);
    return table;
}

void OperationTable::add(const std::string& path, Access access, Handler handler)
{
    operations_[path] = Operation { access, std::move(handler) };
}

const OperationTable::Operation* OperationTable::find(std::string_view module, std::string_view op) const
{
    std::string path;
    path.reserve(module.size() + op.size() + 1);
    path.append(module).append("/").append(op);
    auto found = operations_.find(path);
    return found == operations_.end() ? nullptr : &found->second;
}

std::vector<std::string> OperationTable::paths() const
{
    std::vector<std::string> out;
    out.reserve(operations_.size());
    for (const auto& entry : operations_)
        out.push_back(entry.first);
    return out;
}
