#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class PageLinkBase;

namespace ui {
class ViewController;
}

// The page a link opens from: the caller's own page, or the page its view
// stands in. What it opens lands on that page's stack.
using FromPage = std::shared_ptr<ui::ViewController>;

// A set of typed links to pages that the caller cannot name (a view asking
// for a page of a higher folder, a shared page asking for one of the
// edition). The layer that owns the pages fills every link at start-up;
// `unfilled()` lists those it missed, so a test holds every link filled.
// Links are members of the set and register themselves with it, so the set
// can neither be copied nor moved.
class PageLinks {
public:
    PageLinks(const PageLinks&) = delete;
    PageLinks& operator=(const PageLinks&) = delete;

    // The names of the links that no opener fills, in declaration order.
    std::vector<std::string> unfilled() const;

protected:
    explicit PageLinks(std::string setName);
    ~PageLinks() = default;

private:
    friend class PageLinkBase;

    std::string setName_;
    std::vector<const PageLinkBase*> links_;
};

class PageLinkBase {
public:
    PageLinkBase(const PageLinkBase&) = delete;
    PageLinkBase& operator=(const PageLinkBase&) = delete;

    const std::string& name() const { return name_; }
    virtual bool filled() const = 0;

protected:
    PageLinkBase(PageLinks& owner, std::string name);
    ~PageLinkBase() = default;
    // A call of a link no opener fills: a tap that opens nothing, reported
    // as an error, the level the application prints.
    void reportUnfilled() const;

private:
    const PageLinks& owner_;
    std::string name_;
};

template <class Signature> class PageLink;

// One link: called like the opener it holds. A call of an unfilled link opens
// nothing and answers false (or an empty result).
template <class R, class... Args> class PageLink<R(Args...)> final : public PageLinkBase {
public:
    using Opener = std::function<R(Args...)>;
    using Result = std::conditional_t<std::is_void_v<R>, bool, R>;

    PageLink(PageLinks& owner, std::string name)
        : PageLinkBase(owner, std::move(name))
    {
    }

    // Replaces the opener; an empty one leaves the link unfilled.
    void fill(Opener opener) { opener_ = std::move(opener); }
    bool filled() const override { return bool(opener_); }

    Result operator()(Args... args) const
    {
        if (!opener_) {
            reportUnfilled();
            return Result {};
        }
        // A copy: the opener may fill the link again while it runs.
        auto opener = opener_;
        if constexpr (std::is_void_v<R>) {
            opener(std::forward<Args>(args)...);
            return true;
        } else {
            return opener(std::forward<Args>(args)...);
        }
    }

private:
    Opener opener_;
};
