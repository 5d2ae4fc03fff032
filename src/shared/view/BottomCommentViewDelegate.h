#pragma once

#include <string>

class BottomCommentView;

// The owner of a comment bar posts the text and calls `clear` on success.
class BottomCommentViewDelegate {
public:
    virtual ~BottomCommentViewDelegate() = default;
    // The bar's trimmed text, sent.
    virtual void text(BottomCommentView& bar, const std::string& text) = 0;
};
