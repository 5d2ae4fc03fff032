#pragma once

#include "kit/data/model/DataValue.h"

// Told of a comment the full-screen comment posted.
class FullScreenCommentDelegate {
public:
    virtual ~FullScreenCommentDelegate() = default;
    // The comment target with the reply's entries, the text and the author; optional.
    virtual bool onFullScreenCommentSuccess(const DataItemPtr&) { return false; }
};
