/*
 * Adds tappable byte ranges to a label. addLink() stores a range and restyle() rebuilds the
 * label's runs from all the links, so the text must be set first. A tap goes through onTap() to
 * linkAt(), which maps the point to a line, then to a character, then to a byte offset, and looks
 * that up in the stored ranges. The url of the match goes to the delegate.
 */
#include "LinkLabel.h"

#include "GestureRecognizer.h"
#include "TextMetrics.h"

#include <algorithm>

namespace ui {

namespace {

// The byte length of the UTF-8 character that starts with `lead`.
std::size_t characterLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xe)
        return 3;
    if ((lead >> 3) == 0x1e)
        return 4;
    // A stray continuation byte or an invalid lead counts as one byte, so a scan that steps by
    // this length always moves on.
    return 1;
}

} // namespace

LinkLabel::LinkLabel()
{
    setUserInteractionEnabled(true);
    tap_ = std::make_shared<TapGestureRecognizer>();
    tap_->addTarget([this](GestureRecognizer& recognizer) { onTap(recognizer.locationInView(this)); });
    addGestureRecognizer(tap_);
}

LinkLabel::LinkLabel(const Rect& frame)
    : LinkLabel()
{
    setFrame(frame);
}

std::shared_ptr<LinkLabel> LinkLabel::create(const Rect& frame)
{
    return std::make_shared<LinkLabel>(frame);
}

Color LinkLabel::defaultLinkColor()
{
    return Color::hex(0x0066CC);
}

void LinkLabel::setLinkText(std::string text)
{
    // The ranges are offsets into the old text and would point at the wrong characters in the new
    // one.
    links_.clear();
    setText(std::move(text));
}

void LinkLabel::addLink(std::size_t location, std::size_t length, std::string url, bool styled)
{
    const std::size_t size = text().size();
    if (location >= size || length == 0)
        return;
    // The check above keeps this subtraction from wrapping below zero. In a text of 10 bytes, a
    // link at 7 with length 5 is cut to 3.
    length = std::min(length, size - location);
    links_.push_back(Link { location, length, std::move(url), styled });
    restyle();
}

void LinkLabel::restyle()
{
    // Runs split at every link edge; styled links take the link colour.
    const std::string whole = text();
    // A link at 5 of length 4 in a text of 20 bytes gives the edges 0, 5, 9 and 20, so three runs
    // with the middle one coloured.
    std::vector<std::size_t> edges { 0, whole.size() };
    for (const auto& link : links_) {
        edges.push_back(link.location);
        edges.push_back(link.location + link.length);
    }
    std::sort(edges.begin(), edges.end());
    // Links that touch each other or the ends of the text repeat an edge, which would make empty
    // runs.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    AttributedText runs;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        std::optional<Color> colour;
        for (const auto& link : links_) {
            // No link begins or ends inside a run, so testing the run's first byte decides for all
            // of it.
            if (link.styled && edges[i] >= link.location && edges[i] < link.location + link.length)
                colour = defaultLinkColor();
        }
        runs.append(whole.substr(edges[i], edges[i + 1] - edges[i]), colour);
    }
    setAttributedText(std::move(runs));
}

std::optional<std::string> LinkLabel::linkAt(Point point) const
{
    // The same layout that draw() paints, so shrinking, wrapping and centring are taken into
    // account.
    const Rendering drawn = rendering();
    if (drawn.lines.empty() || drawn.lineHeight <= 0)
        return std::nullopt;
    const double top = drawn.textRect.y();
    if (point.y < top || point.y >= top + drawn.lineHeight * drawn.lines.size())
        return std::nullopt;
    const auto lineIndex = static_cast<std::size_t>((point.y - top) / drawn.lineHeight);
    const std::string& line = drawn.lines[lineIndex];
    double left = drawn.textRect.x();
    const double slack = bounds().width() - drawn.lineWidths[lineIndex];
    if (textAlignment() == TextAlignment::Center)
        left += slack / 2;
    else if (textAlignment() == TextAlignment::Right)
        left += slack;
    // The byte offset of the line in the text, then of the character under x.
    const std::string& whole = text();
    std::size_t offset = 0;
    // Walks from the first line and searches only past the previous match, so a line that repeats
    // earlier text is not found at the earlier place.
    for (std::size_t i = 0, cursor = 0; i <= lineIndex; ++i) {
        std::size_t at = whole.find(drawn.lines[i], cursor);
        if (at == std::string::npos)
            at = cursor; // a truncated line: its start is where the last one ended
        offset = at;
        cursor = at + drawn.lines[i].size();
    }
    double x = left;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = characterLength(static_cast<unsigned char>(line[at]));
        const double width = TextMetrics::width(line.substr(at, length), drawn.font);
        if (point.x >= x && point.x < x + width) {
            const std::size_t byte = offset + at;
            // Where links overlap, the one added first answers.
            for (const auto& link : links_) {
                if (byte >= link.location && byte < link.location + link.length)
                    return link.url;
            }
            return std::nullopt;
        }
        x += width;
        at += length;
    }
    return std::nullopt;
}

void LinkLabel::onTap(Point point)
{
    auto url = linkAt(point);
    if (!url)
        return;
    // The delegate is held weakly; once it is gone a tap does nothing.
    if (auto delegate = delegate_.lock())
        delegate->didSelectLinkWithURL(*this, *url);
}

} // namespace ui
