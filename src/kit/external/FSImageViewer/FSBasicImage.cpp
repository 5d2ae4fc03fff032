/*
 * Builds picture items from an address, a name, a picture or a mix of them. The shorter factories
 * fill what is not given with an empty text or a null picture and end in the three-argument one.
 */
#include "FSBasicImage.h"

FSBasicImage::FSBasicImage(std::string url, std::string name, ui::ImagePtr image)
    : URL_(std::move(url))
    , title_(std::move(name))
    , image_(std::move(image))
{
    // A null picture leaves the size at its default until `setSize` is called.
    if (image_)
        size_ = image_->size();
}

std::shared_ptr<FSBasicImage> FSBasicImage::initWithImageURL(
    const std::string& url, const std::string& name, ui::ImagePtr image)
{
    return std::make_shared<FSBasicImage>(url, name, std::move(image));
}

std::shared_ptr<FSBasicImage> FSBasicImage::initWithImageURL(const std::string& url, const std::string& name)
{
    return initWithImageURL(url, name, nullptr);
}

std::shared_ptr<FSBasicImage> FSBasicImage::initWithImageURL(const std::string& url)
{
    return initWithImageURL(url, "", nullptr);
}

std::shared_ptr<FSBasicImage> FSBasicImage::initWithImage(ui::ImagePtr image)
{
    return initWithImageURL("", "", std::move(image));
}

std::shared_ptr<FSBasicImage> FSBasicImage::initWithImage(ui::ImagePtr image, const std::string& name)
{
    return initWithImageURL("", name, std::move(image));
}
