#include "Keychain.h"

#include "FileUtil.h"

#include <sstream>

namespace os {

Keychain::Keychain(std::string path)
    : path_(std::move(path))
{
    load();
}

void Keychain::load()
{
    auto text = file::read(path_);
    if (!text)
        return;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos)
            continue;
        items_[{ file::unescapeField(line.substr(0, a)), file::unescapeField(line.substr(a + 1, b - a - 1)) }]
            = file::unescapeField(line.substr(b + 1));
    }
}

bool Keychain::save() const
{
    std::string out;
    for (const auto& [k, v] : items_)
        out += file::escapeField(k.first) + '\t' + file::escapeField(k.second) + '\t' + file::escapeField(v) + '\n';
    return file::writeAtomically(path_, out, 0600);
}

bool Keychain::setItem(const std::string& service, const std::string& account, const std::string& data)
{
    std::lock_guard lock(mutex_);
    items_[{ service, account }] = data;
    return save();
}

std::optional<std::string> Keychain::item(const std::string& service, const std::string& account) const
{
    std::lock_guard lock(mutex_);
    auto it = items_.find({ service, account });
    if (it == items_.end())
        return std::nullopt;
    return it->second;
}

bool Keychain::removeItem(const std::string& service, const std::string& account)
{
    std::lock_guard lock(mutex_);
    if (!items_.erase({ service, account }))
        return false;
    return save();
}

} // namespace os
