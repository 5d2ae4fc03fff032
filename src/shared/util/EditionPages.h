#pragma once

#include <functional>

// Pages of the edition that shared pages open but cannot name (they are
// built on the edition's own pages). The edition installs each opener at
// start-up; an opener not installed logs and opens nothing. One per environment.
class EditionPages {
public:
    using Opener = std::function<void()>;

    EditionPages() = delete;

    // The feedback feed ("意见反馈").
    static void openFeedback();
    static void installFeedback(Opener opener);
};
