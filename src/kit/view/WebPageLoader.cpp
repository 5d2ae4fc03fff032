/*
 * Turns fetched HTML into a title and plain text for web views. The installed loader starts one
 * HTTP transfer per request, gathers its chunks in a shared buffer and, once the transfer
 * completes, passes that buffer to readPage or reports the error with no page. readPage finds tags
 * in a lowercase copy but cuts text from the original, then sends title and body through
 * plainText.
 */
#include "kit/view/WebPageLoader.h"

#include "kit/net/HttpTransfer.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Decodes the entities pages use most, folds white space and trims.
std::string plainText(std::string_view text)
{
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = { { "&nbsp;", " " }, { "&lt;", "<" },
        { "&gt;", ">" }, { "&quot;", "\"" }, { "&#39;", "'" }, { "&amp;", "&" } };
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < text.size();) {
        std::string_view decoded;
        std::size_t length = 1;
        if (text[i] == '&') {
            for (auto [entity, value] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    decoded = value;
                    length = entity.size();
                    break;
                }
            }
        }
        if (decoded.empty())
            decoded = text.substr(i, 1);
        for (char c : decoded) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                // A space is only remembered here and written ahead of the next visible character,
                // which trims both ends: "  a  b " gives "a b".
                space = !out.empty();
                continue;
            }
            if (space)
                out += ' ';
            space = false;
            out += c;
        }
        // Steps past the whole entity, so its result is not decoded again: "&amp;lt;" gives
        // "&lt;", not "<".
        i += length;
    }
    return out;
}

} // namespace

ui::WebPage WebPageLoader::readPage(std::string_view html)
{
    // Lowercasing byte by byte keeps the length, so an offset found in this copy is valid in html
    // too.
    const std::string lower = lowered(html);
    ui::WebPage page;
    if (auto open = lower.find("<title"); open != std::string::npos) {
        auto start = lower.find('>', open);
        auto end = start == std::string::npos ? start : lower.find("</title", start);
        if (end != std::string::npos)
            page.title = plainText(html.substr(start + 1, end - start - 1));
    }
    // The body's text (the whole document when it has no body tag), tags dropped.
    std::size_t from = 0;
    if (auto body = lower.find("<body"); body != std::string::npos)
        from = body;
    else if (auto head = lower.find("</head"); head != std::string::npos)
        from = head;
    std::string text;
    for (std::size_t i = from; i < html.size();) {
        if (html[i] != '<') {
            text += html[i++];
            continue;
        }
        // Scripts and styles are skipped whole; any other tag is a word break.
        for (std::string_view skipped : { "script", "style" }) {
            if (lower.compare(i + 1, skipped.size(), skipped) == 0) {
                auto close = lower.find("</" + std::string(skipped), i);
                // Stops on the closing tag, so the search for '>' below consumes it; with no
                // closing tag the rest of the document is dropped.
                i = close == std::string::npos ? html.size() : close;
                break;
            }
        }
        auto close = html.find('>', i);
        i = close == std::string::npos ? html.size() : close + 1;
        text += ' ';
    }
    page.text = plainText(text);
    if (page.text.size() > kMaxTextBytes) {
        std::size_t n = kMaxTextBytes;
        // Backs up while the first byte to be cut is a UTF-8 continuation byte. A three-byte
        // character starting at 19999 moves n from 20000 to 19999, so the character goes whole.
        while (n > 0 && (static_cast<unsigned char>(page.text[n]) & 0xC0) == 0x80)
            --n;
        page.text.resize(n);
    }
    return page;
}

void WebPageLoader::install()
{
    ui::WebView::setLoader([](const ui::URLRequest& request, ui::WebView::LoadResult done) {
        auto& loop = os::Environment::current().runLoop();
        // Both handlers share ownership of this buffer, so it outlives the loader call that
        // created it.
        auto body = std::make_shared<std::string>();
        HttpTransfer::Request get;
        get.url = request.url;
        get.timeoutSeconds = 30;
        // A page past the cap is not a page: the transfer stops there and the
        // load fails at once, rather than reading on until the time-out.
        get.maxBodyBytes = kMaxBodyBytes;
        HttpTransfer::Handlers handlers;
        handlers.data = [body](std::string chunk) { body->append(chunk); };
        handlers.complete = [body, done](const std::optional<HttpError>& error) {
            if (error) {
                done(std::nullopt, { int(error->code), error->localizedDescription });
                return;
            }
            done(readPage(*body), {});
        };
        HttpTransfer::start(loop, std::move(get), std::move(handlers));
    });
}
