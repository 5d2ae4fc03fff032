#pragma once

#include "FSImageSource.h"

#include <memory>
#include <vector>

// A fixed list of picture items; the count is taken when it is made.
class FSBasicImageSource : public FSImageSource {
public:
    explicit FSBasicImageSource(std::vector<std::shared_ptr<FSImage>> images);
    static std::shared_ptr<FSBasicImageSource> initWithImages(std::vector<std::shared_ptr<FSImage>> images);

    std::shared_ptr<FSImage> objectAtIndexedSubscript(long index) const override;
    const std::vector<std::shared_ptr<FSImage>>& images() const override { return images_; }
    long numberOfImages() const override { return numberOfImages_; }

private:
    std::vector<std::shared_ptr<FSImage>> images_;
    long numberOfImages_ = 0;
};
