#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class FSImage;

// The list of pictures a viewer pages through.
class FSImageSource {
public:
    virtual ~FSImageSource() = default;
    // The item at `index`; nullptr outside the list.
    virtual std::shared_ptr<FSImage> objectAtIndexedSubscript(long index) const = 0;
    virtual const std::vector<std::shared_ptr<FSImage>>& images() const = 0;
    virtual long numberOfImages() const = 0;
};
