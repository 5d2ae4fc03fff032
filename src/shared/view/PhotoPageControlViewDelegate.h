#pragma once

#include "kit/data/model/DataValue.h"

class PhotoPageControlView;

// Hears taps on a page of the picture banner.
class PhotoPageControlViewDelegate {
public:
    virtual ~PhotoPageControlViewDelegate() = default;
    virtual void onTapPageControlView(PhotoPageControlView&, int /*position*/, const DataItemPtr& /*data*/) { }
};
