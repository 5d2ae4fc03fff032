/*
 * Parses a request as a state machine: feed looks at stage_ and gives the unread bytes to the step
 * for it, until a step ends the loop through whole or refuse. feedHead gathers the head and calls
 * readHead, which checks it, drops the framing fields and chooses what follows: a body by length,
 * chunk lines or the end. The chunk and trailer stages share line_, which takeLine fills across
 * calls, so it must be empty when a new line begins. Once the state is Whole, take puts head and
 * body together again.
 */
#include "RequestReader.h"

#include <algorithm>
#include <cctype>

namespace {

// The longest line of a chunk's size with its extensions.
constexpr std::size_t kMaxChunkLine = 4096;

bool isTokenChar(char c)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte from 0x80 up can
    // be.
    return std::isalnum(static_cast<unsigned char>(c))
        || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    // all_of is true for an empty range, so without the first test a field line ": x" would pass
    // with an empty name.
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A control character other than the tab: never part of a head, a chunk's
// line or a trailer.
bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal here reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "name: value" with a plain name; the value, or false.
bool splitField(std::string_view line, std::string_view& name, std::string_view& value)
{
    // The first colon splits, so "Host: a:80" gives "Host" and "a:80". A blank is no token
    // character, so "Host : a" and a line that starts with a blank both fail.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
        return false;
    name = line.substr(0, colon);
    value = trimmed(line.substr(colon + 1));
    return true;
}

void skipBlanks(std::string_view text, std::size_t& at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
}

// Chunk extensions: *( ";" name [ "=" ( token / quoted-string ) ] ), with
// blanks around the separators.
bool areChunkExtensions(std::string_view text)
{
    std::size_t at = 0;
    while (true) {
        skipBlanks(text, at);
        if (at == text.size())
            return true;
        if (text[at] != ';')
            return false;
        ++at;
        skipBlanks(text, at);
        const std::size_t nameStart = at;
        while (at < text.size() && isTokenChar(text[at]))
            ++at;
        if (at == nameStart)
            return false;
        skipBlanks(text, at);
        // A name without a value is complete here; the next round then accepts only the end or
        // another ";". So ";a;b=1" passes and ";a b" fails at the "b".
        if (at == text.size() || text[at] != '=')
            continue;
        ++at;
        skipBlanks(text, at);
        if (at < text.size() && text[at] == '"') {
            // Within quotes a ";" is plain text, and a backslash takes the next character with it,
            // so an escaped quote does not end the string. A backslash as the last character, or a
            // missing closing quote, fails.
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\' && ++at == text.size())
                    return false;
            }
            if (at == text.size())
                return false;
            ++at;
        } else {
            const std::size_t valueStart = at;
            while (at < text.size() && isTokenChar(text[at]))
                ++at;
            if (at == valueStart)
                return false;
        }
    }
}

} // namespace

RequestReader::RequestReader(std::size_t maxHead, std::size_t maxBody)
    : maxHead_(maxHead)
    , maxBody_(maxBody)
{
}

std::size_t RequestReader::feed(std::string_view bytes)
{
    std::size_t taken = 0;
    while (state_ == State::More && taken < bytes.size()) {
        const std::string_view rest = bytes.substr(taken);
        switch (stage_) {
        // The first byte that is not CR or LF only changes the stage and is not taken, so the next
        // round gives it to feedHead.
        case Stage::Start:
            // Empty lines before a request are passed over.
            if (rest.front() == '\r' || rest.front() == '\n')
                ++taken;
            else
                stage_ = Stage::Head;
            break;
        case Stage::Head:
            taken += feedHead(rest);
            break;
        case Stage::Body:
        case Stage::ChunkData: {
            // The memory follows what arrived, not what the client announced. With a length of
            // 1000 and pieces of 100 bytes the reserve goes 100, 200, 400, 800 and then 1000,
            // where plain doubling would ask for 1600.
            const std::size_t part = std::min(bodyLeft_, rest.size());
            // A body of a known length grows to that length, not past it
            // (a vector's reserve takes no more than asked).
            if (stage_ == Stage::Body && body_.capacity() < body_.size() + part)
                body_.reserve(std::min(body_.size() + bodyLeft_, std::max(body_.capacity() * 2, body_.size() + part)));
            body_.insert(body_.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(part));
            bodyLeft_ -= part;
            taken += part;
            if (bodyLeft_ == 0) {
                if (stage_ == Stage::Body)
                    whole();
                else
                    stage_ = Stage::ChunkEnd;
            }
            break;
        }
        case Stage::ChunkSize:
            if (takeLine(rest, taken, kMaxChunkLine))
                chunkSize();
            break;
        // With a bound of 0 the line may hold just its two ending bytes; a third byte, as in "x"
        // CRLF, is refused.
        case Stage::ChunkEnd:
            // The chunk's data ends with CRLF and nothing else.
            if (takeLine(rest, taken, 0)) {
                line_.clear();
                stage_ = Stage::ChunkSize;
            }
            break;
        case Stage::Trailer:
            if (takeLine(rest, taken, maxHead_))
                trailerLine();
            break;
        case Stage::Done:
            return taken;
        }
    }
    return taken;
}

bool RequestReader::takeContinue()
{
    // Once body bytes are in, the client did not wait, so there is nothing left to tell it.
    if (!expectsContinue_ || state_ != State::More || !body_.empty())
        return false;
    expectsContinue_ = false;
    return true;
}

std::string RequestReader::take()
{
    // After readHead, head_ holds the request line and the kept fields without the closing blank
    // line, so the length can still be added. Chunks of 4 and 3 bytes give "Content-Length: 7"; a
    // request that framed no body gets no length field.
    std::string request = std::move(head_);
    if (framed_ || !body_.empty())
        request += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    request += "\r\n";
    request.append(body_.data(), body_.size());
    body_ = {};
    return request;
}

std::size_t RequestReader::feedHead(std::string_view bytes)
{
    const std::size_t before = head_.size();
    head_.append(bytes);
    // The blank line may be split between two pieces, so the search starts three bytes back: if
    // the old bytes end in CR LF CR, the one new LF completes it.
    const std::size_t end = head_.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
    const std::size_t kept = end == std::string::npos ? head_.size() : end + 4;
    // No control character but CRLF at a line's end: a bare CR or LF would
    // end a line for one reader and not for another.
    for (std::size_t at = before > 0 ? before - 1 : 0; at < kept; ++at) {
        // The check starts at the last byte of the piece before, because a CR at the very end
        // cannot be judged until the byte after it is there.
        const char c = head_[at];
        if ((c == '\n' && (at == 0 || head_[at - 1] != '\r'))
            || (c == '\r' && at + 1 < head_.size() && head_[at + 1] != '\n')
            || (isControl(c) && c != '\r' && c != '\n')) {
            refuse(400);
            return kept - before;
        }
    }
    // Bytes past the blank line are cut off and not counted as taken; they belong to the body or
    // the next request.
    head_.resize(kept);
    if (head_.size() > maxHead_) {
        refuse(431);
        return kept - before;
    }
    if (end != std::string::npos)
        readHead();
    return kept - before;
}

void RequestReader::readHead()
{
    const std::string_view head(head_);
    const std::size_t firstEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, firstEnd);
    // Exactly two spaces with something between them are required. In "GET / HTTP/1.1" they are at
    // 3 and 5; "GET  HTTP/1.1" has them side by side and is refused, as is a line with a third.
    const std::size_t space = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    if (space == std::string_view::npos || lastSpace <= space + 1 || !isToken(requestLine.substr(0, space))
        || requestLine.find(' ', space + 1) != lastSpace) {
        refuse(400);
        return;
    }
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        refuse(version.starts_with("HTTP/") ? 505 : 400);
        return;
    }

    std::string kept(requestLine);
    kept += "\r\n";
    int lengths = 0;
    int encodings = 0;
    int expectations = 0;
    std::string_view length;
    std::string encoding;
    std::string_view expectation;
    // The loop stops at the CRLF of the blank line, which is the last two bytes of the head. With
    // no fields at all it does not run.
    for (std::size_t at = firstEnd + 2; at + 2 < head.size();) {
        const std::size_t next = head.find("\r\n", at);
        const std::string_view line = head.substr(at, next - at);
        at = next + 2;
        std::string_view name;
        std::string_view value;
        // A line that goes on from the one before (folded) is refused too.
        if (!splitField(line, name, value)) {
            refuse(400);
            return;
        }
        if (equalsNoCase(name, "content-length")) {
            ++lengths;
            length = value;
        } else if (equalsNoCase(name, "transfer-encoding")) {
            // Repeated fields are joined, so "gzip" and "chunked" become "gzip,chunked", which
            // fails the comparison below and is refused with 501.
            encoding += (encodings++ ? "," : "") + std::string(value);
        } else if (equalsNoCase(name, "expect")) {
            ++expectations;
            expectation = value;
        } else {
            kept += line;
            kept += "\r\n";
        }
    }
    // A body framed two ways, or by two lengths, is read differently by
    // different readers: refused.
    if (lengths > 1 || (lengths && encodings)) {
        refuse(400);
        return;
    }
    if (expectations && (expectations > 1 || !equalsNoCase(expectation, "100-continue"))) {
        refuse(417);
        return;
    }
    // A length of 0 counts as framed too, so take still writes "Content-Length: 0" for it.
    framed_ = lengths || encodings;
    if (encodings) {
        // Only chunks are read, once.
        if (!equalsNoCase(trimmed(encoding), "chunked")) {
            refuse(501);
            return;
        }
        head_ = std::move(kept);
        stage_ = Stage::ChunkSize;
    } else {
        std::size_t size = 0;
        if (lengths) {
            if (length.empty()
                || !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                refuse(400);
                return;
            }
            // The bound is tested after each digit, so a long row of digits stops early instead of
            // overflowing. With a bound of 1000, "5000" passes 5, 50 and 500 and is refused at
            // 5000.
            for (char c : length) {
                size = size * 10 + static_cast<std::size_t>(c - '0');
                if (size > maxBody_) {
                    refuse(413);
                    return;
                }
            }
        }
        // head, length and expectation are views into head_, so it may be replaced only after
        // their last use.
        head_ = std::move(kept);
        bodyLeft_ = size;
        if (size == 0) {
            whole();
            return;
        }
        stage_ = Stage::Body;
    }
    // Reached only when a body is still to come; a length of 0 has already returned.
    expectsContinue_ = expectations > 0;
}

bool RequestReader::takeLine(std::string_view bytes, std::size_t& taken, std::size_t most)
{
    const std::size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
    taken += part.size();
    line_.append(part);
    // Tested before the line's end is known, so a line that never ends cannot grow line_ without
    // limit.
    if (line_.size() > most + 2) {
        refuse(most == maxHead_ ? 431 : 400);
        return false;
    }
    if (end == std::string_view::npos)
        return false;
    if (line_.size() < 2 || line_[line_.size() - 2] != '\r') {
        refuse(400);
        return false;
    }
    line_.resize(line_.size() - 2);
    // The ending CRLF is already off, so a CR found here stands inside the line.
    if (std::any_of(line_.begin(), line_.end(), isControl)) {
        refuse(400);
        return false;
    }
    return true;
}

void RequestReader::chunkSize()
{
    const std::string_view line(line_);
    std::size_t digits = 0;
    std::size_t size = 0;
    // Hex digits in either case: "1aF" goes 1, 26, 431. Reading stops at the first other
    // character, and the rest must be extensions.
    while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits]))) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[digits])));
        size = size * 16 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++digits;
        if (size > maxBody_) {
            refuse(413);
            return;
        }
    }
    if (digits == 0 || !areChunkExtensions(line.substr(digits))) {
        refuse(400);
        return;
    }
    line_.clear();
    if (size == 0) {
        stage_ = Stage::Trailer;
        return;
    }
    // The test above bounds this chunk alone; this one bounds it together with the chunks already
    // read.
    if (body_.size() + size > maxBody_) {
        refuse(413);
        return;
    }
    bodyLeft_ = size;
    stage_ = Stage::ChunkData;
}

void RequestReader::trailerLine()
{
    if (line_.empty()) {
        whole();
        return;
    }
    // Trailer fields are read and passed over; they count toward the head's bound.
    trailerBytes_ += line_.size() + 2;
    std::string_view name;
    std::string_view value;
    if (!splitField(line_, name, value)) {
        refuse(400);
        return;
    }
    // head_ is the shortened head here, without its framing fields. takeLine bounds one trailer
    // line, and this sum bounds them all.
    if (head_.size() + trailerBytes_ > maxHead_) {
        refuse(431);
        return;
    }
    line_.clear();
}

void RequestReader::refuse(int status)
{
    state_ = State::Refused;
    refusal_ = status;
    stage_ = Stage::Done;
}

void RequestReader::whole()
{
    state_ = State::Whole;
    stage_ = Stage::Done;
    expectsContinue_ = false;
}
