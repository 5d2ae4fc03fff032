#pragma once

#include "Label.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class LinkLabel;
class TapGestureRecognizer;

// Told which link of a label with links was tapped.
class LinkLabelDelegate {
public:
    virtual ~LinkLabelDelegate() = default;
    virtual void didSelectLinkWithURL(LinkLabel& label, const std::string& url) = 0;
};

// A label whose text holds links: ranges (in bytes of the text) that carry
// an address. A styled link shows in the link colour; an unstyled one keeps
// the text's look. A tap on a link's characters tells the delegate its
// address; a tap elsewhere does nothing. Links go when the text changes.
class LinkLabel : public Label {
public:
    struct Link {
        std::size_t location = 0;
        std::size_t length = 0;
        std::string url;
        bool styled = true;
    };

    LinkLabel();
    explicit LinkLabel(const Rect& frame);
    static std::shared_ptr<LinkLabel> create(const Rect& frame = {});
    std::string className() const override { return "LinkLabel"; }

    // The default look of a styled link.
    static Color defaultLinkColor();

    void setLinkText(std::string text);
    // Ranges outside the text are cut to it; an empty range adds nothing.
    void addLink(std::size_t location, std::size_t length, std::string url, bool styled = true);
    const std::vector<Link>& links() const { return links_; }
    // The address of the link under a point of the label, if any.
    std::optional<std::string> linkAt(Point point) const;

    std::shared_ptr<LinkLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LinkLabelDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void restyle();
    void onTap(Point point);

    std::vector<Link> links_;
    std::weak_ptr<LinkLabelDelegate> delegate_;
    std::shared_ptr<TapGestureRecognizer> tap_;
};

} // namespace ui
