#pragma once

#include "kit/data/model/DataValue.h"

class TransformClassView;

// Hears the class picked on the transfer overlay.
class TransformClassViewDelegate {
public:
    virtual ~TransformClassViewDelegate() = default;
    virtual void onTransformClassView(TransformClassView& view, const DataItemPtr& pickedItem) = 0;
};
