#pragma once

#include "kit/data/model/DataValue.h"

#include <functional>

class ImageAddGridView;

// The owner of an image-add grid: it hears every change of the pictures and
// does the grid's server work. The grid sends the three requests without
// asking; an owner that does not run one answers false, and the grid's owner
// of last resort (the form cell) runs it instead. An owner that answers true
// calls the callback once with the reply.
class ImageAddGridViewDelegate {
public:
    using Callback = std::function<void(const DataResultPtr& result)>;

    virtual ~ImageAddGridViewDelegate() = default;

    // The pictures changed through an add, a replace or a delete; `list` is a
    // copy of them, each with "cellType" 0.
    virtual void onChangedData(ImageAddGridView& grid, const DataItemArrayPtr& list) = 0;
    virtual bool replaceItem(
        ImageAddGridView& /*grid*/, const DataItemPtr& /*item*/, const DataBytes& /*imageData*/, Callback /*callback*/)
    {
        return false;
    }
    virtual bool addImageData(ImageAddGridView& /*grid*/, const DataBytes& /*imageData*/, Callback /*callback*/)
    {
        return false;
    }
    virtual bool removeItem(ImageAddGridView& /*grid*/, const DataItemPtr& /*item*/, Callback /*callback*/)
    {
        return false;
    }
};
