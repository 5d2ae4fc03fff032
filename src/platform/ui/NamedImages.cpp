/*
 * Turns a package name into a decoded picture and remembers it. load() looks in the memory cache,
 * then for each file variant tries the decoded copies on disk, if turned on, before decoding the
 * file's bytes. One mutex guards both the cache and the decoded copies.
 */
#include "NamedImages.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"

#include <cmath>

namespace ui {

bool NamedImages::isPackageName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        // Only a whole step counts: "a/../b" is refused, while "a..b/c" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

namespace {

// "dir/name.png" -> "dir/name@2x.png"; "dir/name" -> "dir/name@2x".
std::string scaledVariant(const std::string& name, double scale)
{
    std::string suffix = "@" + std::to_string(int(std::lround(scale))) + "x";
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" becomes "a.b/c@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

} // namespace

ImagePtr NamedImages::image(const std::string& name)
{
    return os::Environment::current().singleton<NamedImages>()->load(name);
}

ImagePtr NamedImages::load(const std::string& name)
{
    if (!isPackageName(name))
        return nullptr;
    // Held through reading and decoding, so two threads asking for the same name do not both
    // decode it.
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end())
        return it->second;
    const std::string& root = os::Environment::current().paths().resources();
    ImagePtr found;
    // The screen-scale file is tried first. If it is absent or does not decode, the plain name
    // follows at scale 1.
    for (const auto& [file, scale] : { std::pair { scaledVariant(name, kScreenScale), kScreenScale }, { name, 1.0 } }) {
        auto bytes = os::file::read(root + "/" + file);
        if (!bytes)
            continue;
        const bool keep = decodedCopies_ && DecodedPictureCache::worthKeeping(*bytes);
        if (keep && (found = decodedCopies_->read(file, *bytes, scale)))
            break;
        if ((found = Image::decode(*bytes, scale))) {
            if (keep)
                decodedCopies_->write(file, *bytes, *found);
            break;
        }
    }
    // Failures are not remembered, so a later call looks for the file again.
    if (found)
        cache_.emplace(name, found);
    return found;
}

void NamedImages::keepDecodedCopies(const std::string& folder)
{
    std::lock_guard lock(mutex_);
    // Replaces a folder set earlier; pictures already in memory stay.
    decodedCopies_.emplace(folder);
}

std::string NamedImages::decodedCopiesFolder()
{
    std::lock_guard lock(mutex_);
    return decodedCopies_ ? decodedCopies_->folder() : std::string();
}

} // namespace ui
