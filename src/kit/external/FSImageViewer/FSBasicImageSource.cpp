/*
 * Keeps a fixed list of picture items and hands them out by index, with null for an index out of
 * range.
 */
#include "FSBasicImageSource.h"

#include "FSImage.h"

FSBasicImageSource::FSBasicImageSource(std::vector<std::shared_ptr<FSImage>> images)
    : images_(std::move(images))
    , numberOfImages_(static_cast<long>(images_.size()))
{
}

std::shared_ptr<FSBasicImageSource> FSBasicImageSource::initWithImages(std::vector<std::shared_ptr<FSImage>> images)
{
    return std::make_shared<FSBasicImageSource>(std::move(images));
}

std::shared_ptr<FSImage> FSBasicImageSource::objectAtIndexedSubscript(long index) const
{
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= numberOfImages_ || static_cast<std::size_t>(index) >= images_.size())
        return nullptr;
    return images_[static_cast<std::size_t>(index)];
}
