#pragma once

#include "kit/data/model/DataValue.h"

class AutoHeightInputView;

// The owner of a chat input bar: receives each message to send and the
// bar's height changes.
class AutoHeightInputViewDelegate {
public:
    virtual ~AutoHeightInputViewDelegate() = default;
    // A send item: "text"; or "text" and "imageData"; or "contentType",
    // "contentUrl" and "seconds" of an uploaded voice or video.
    virtual void autoHeightInputView(AutoHeightInputView& view, const DataItemPtr& item) = 0;
    virtual void autoHeightInputViewOnKeyboardHeight(AutoHeightInputView&, double /*height*/) { }
    virtual void autoHeightInputViewOnHeight(AutoHeightInputView&, double /*height*/) { }
};
