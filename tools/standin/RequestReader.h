#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads one HTTP/1.1 request from its bytes as they arrive, in whatever
// pieces: its head, then its body by its length or in chunks. What it hands
// on is the request as a plain one: the head without the body's framing
// ("Transfer-Encoding", "Content-Length", "Expect") and with the length of the
// body as read, then the body, decoded. A request that breaks the rules, or
// that is larger than the bounds, is refused with the status to answer; no
// byte past the request's end is taken, so the next request of a connection
// is read by the next reader.
class RequestReader {
public:
    enum class State { More, Whole, Refused };

    RequestReader(std::size_t maxHead, std::size_t maxBody);

    // Takes what arrived, up to the request's end; how many bytes it took.
    std::size_t feed(std::string_view bytes);

    State state() const { return state_; }
    // Some of the request arrived (beyond empty lines before it).
    bool started() const { return stage_ != Stage::Start; }
    // The status to refuse with (400, 413, 417, 431, 501).
    int refusal() const { return refusal_; }
    // The head is in, the body is to come and the client waits to be told
    // to go on ("Expect: 100-continue"); true once only.
    bool takeContinue();
    // The memory held now for the request's bytes.
    std::size_t heldBytes() const { return head_.capacity() + body_.capacity() + line_.capacity(); }
    // The whole request, as the worker reads it; the reader is spent.
    std::string take();

private:
    enum class Stage { Start, Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    std::size_t feedHead(std::string_view bytes);
    // The head is in: decides the body's framing.
    void readHead();
    // Takes bytes up to a line's end into line_ (adding them to `taken`);
    // true once the line is whole, its CRLF taken off. Refuses a line longer
    // than `most`, one ended by anything but CRLF, or one with a control byte.
    bool takeLine(std::string_view bytes, std::size_t& taken, std::size_t most);
    void chunkSize();
    void trailerLine();
    void refuse(int status);
    void whole();

    const std::size_t maxHead_;
    const std::size_t maxBody_;
    State state_ = State::More;
    Stage stage_ = Stage::Start;
    int refusal_ = 0;
    std::string head_;
    std::vector<char> body_;
    std::string line_;
    std::size_t bodyLeft_ = 0;
    std::size_t trailerBytes_ = 0;
    bool expectsContinue_ = false;
    // The head framed a body (by its length or in chunks).
    bool framed_ = false;
};
