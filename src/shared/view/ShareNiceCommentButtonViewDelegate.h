#pragma once

#include "kit/data/model/DataValue.h"

// The owner of a share, praise and comment bar. Both operations are optional.
class ShareNiceCommentButtonViewDelegate {
public:
    virtual ~ShareNiceCommentButtonViewDelegate() = default;
    // After a successful praise, with the post record already marked praised
    // and its count raised; the owner redraws the post from it.
    virtual void finishAddNiceWithDataItem(const DataItemPtr&) { }
    // The comment button was tapped.
    virtual void finishAddComment() { }
};
