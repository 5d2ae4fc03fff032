#include "shared/image/ImageCatalogue.h"

#include "kit/util/UIImage+ORV.h"

#include <string>

namespace ImageCatalogue {

ui::ImagePtr picture(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + name.size() + 4);
    path.append(folder).append(name).append(".png");
    return UIImageORV::imageResource(path);
}

} // namespace ImageCatalogue
