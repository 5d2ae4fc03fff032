// How connections reach a worker: a connection holds one only while its
// request, read whole by the front (head and body, by its length or in
// chunks), is answered. Clients that send slowly wait beside the workers, a
// request that arrives in pieces or asks to go on before its body is
// answered, requests sent together are answered in order, bodies in chunks
// are decoded as a reference client encodes them, requests that break the
// rules or the bounds are refused with their status, and the workers of a
// burst end again once idle. Bounded waits on conditions, no timing margins.
#include "RawConnection.h"
#include "StandinFixture.h"

#include "support/MediaSamples.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace standin_testing;
using namespace std::string_literals;

// Tests how the server takes requests off a connection, by writing raw bytes whole, in pieces, in
// chunks or malformed. A login serves as the probe: the helpers build its head and body and frame
// them by length or in chunks, and the user id in the answer proves that the body arrived intact.
// Refusals are judged by status, by the message in the envelope and often by the closing of the
// connection. Tests that need other limits call startServer again, which replaces the server and
// client made in SetUp; logins and connections must come after that, as port and sessions belong
// to the new server.
class StandinFrontTest : public StandinTest {
protected:
    // Waits up to the time for the condition.
    template <class Condition> static bool eventually(Condition condition, std::chrono::milliseconds most)
    {
        // The steady clock does not jump when the system time is set, so the wait keeps its
        // length.
        const auto deadline = std::chrono::steady_clock::now() + most;
        // The condition is tested before the clock, so one that already holds succeeds even with
        // no time to wait, and it gets one more test after the last sleep.
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    static std::string loginBody(const char* phone = kTeacherWangPhone)
    {
        // The padding makes the body over 2000 bytes long, which leaves room for the cuts and
        // chunk sizes used below. Phone and password go in unescaped, so they must hold no
        // characters special to a form.
        return std::string("phone=") + phone + "&password=" + kDemoPassword + "&pad=" + std::string(2000, 'x');
    }

    static std::string loginHead(const std::string& headers)
    {
        // Each header passed in must bring its own CRLF. The one added here is the blank line that
        // ends the head.
        return "POST /1/user/login.do?productname=quillmere&version=100 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\n"
            + headers + "\r\n";
    }

    static std::string loginRequest(const std::string& extraHeaders = "", const char* phone = kTeacherWangPhone)
    {
        const std::string body = loginBody(phone);
        // The length is counted from the body itself, so this request is correctly framed
        // whichever phone is used.
        return loginHead(extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
    }

    // The login's body in chunks of the sizes given (the last takes the rest).
    static std::string chunkedLogin(const char* phone, std::initializer_list<std::size_t> sizes)
    {
        const std::string body = loginBody(phone);
        std::string chunks;
        std::size_t at = 0;
        // The sizes must add up to less than the body. The size line states the size asked for,
        // while substr stops at the body's end, so a larger sum would break the framing, and an
        // exact one would make the rest an early chunk of size zero.
        for (std::size_t size : sizes) {
            char line[32];
            // Chunk sizes are written in hex: 300 becomes "12c".
            std::snprintf(line, sizeof line, "%zx\r\n", size);
            chunks += line + body.substr(at, size) + "\r\n";
            at += size;
        }
        char line[32];
        std::snprintf(line, sizeof line, "%zx\r\n", body.size() - at);
        // The rest goes out as one chunk, then a chunk of size zero and an empty line end the
        // body.
        chunks += line + body.substr(at) + "\r\n0\r\n\r\n";
        return loginHead("Transfer-Encoding: chunked\r\n") + chunks;
    }

    // The user id of a login's answer, or "".
    static std::string userIdOf(const std::string& response)
    {
        // The body starts four bytes on, after the blank line. An answer without one, or with an
        // error in its envelope, gives "", so a refused login is not taken for a user.
        const auto at = response.find("\r\n\r\n");
        auto reply = at == std::string::npos ? nullptr : DataResult::fromJSONString(response.substr(at + 4));
        return reply && !reply->hasError() && reply->detailinfo() ? reply->detailinfo()->getString("userId") : "";
    }

    // The message of an answer's envelope, or "".
    static std::string messageOf(const std::string& response)
    {
        // Unlike userIdOf this also reads envelopes that report an error, as the refusals are told
        // apart by their messages.
        const auto at = response.find("\r\n\r\n");
        auto reply = at == std::string::npos ? nullptr : DataResult::fromJSONString(response.substr(at + 4));
        return reply ? reply->message() : "";
    }
};

TEST_F(StandinFrontTest, SlowClientsWaitWithoutAWorker)
{
    // Each kind sends some of its request, then nothing more for now: a head
    // not yet whole, a body in chunks, a body longer than one read.
    const std::string loginStart = "POST /1/user/getUserInfo.do HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The first kind stops after "POST /1/us". The second announces a chunk of 5 bytes and sends
    // 3. The third announces 200000 bytes and sends 70000.
    const std::string kinds[] = { loginStart.substr(0, 10), loginStart + "Transfer-Encoding: chunked\r\n\r\n5\r\nuse",
        loginStart + "Content-Length: 200000\r\n\r\n" + std::string(70000, 'x') };
    // The connections are kept here so that they stay open until the end of the test.
    std::vector<std::unique_ptr<RawConnection>> slowClients;
    // 450 connections taken in turn make 150 of each kind.
    for (int i = 0; i < 450; ++i) {
        slowClients.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(slowClients.back()->waitConnected(5000));
        ASSERT_TRUE(slowClients.back()->sendAll(kinds[i % 3], 5000));
    }
    // Sending returns before the server has looked at the bytes. Only when all are counted as
    // waiting does the number of workers below say anything.
    ASSERT_TRUE(eventually([&] { return server().waitingConnectionsForTesting() >= 450; }, std::chrono::seconds(10)))
        << server().waitingConnectionsForTesting();
    EXPECT_LE(server().workerCountForTesting(), 16u) << "the slow clients hold no worker";
    // An ordinary request must still get through while all the slow ones are held.
    auto reply = call("user/login", { { "phone", kTeacherWangPhone }, { "password", kDemoPassword } });
    EXPECT_FALSE(reply->hasError()) << reply->message();
}

TEST_F(StandinFrontTest, ARequestInPiecesAndOneThatWaitsToGoOnAreAnswered)
{
    const std::string request = loginRequest();
    RawConnection pieces(server().port());
    ASSERT_TRUE(pieces.waitConnected(5000));
    const std::size_t headEnd = request.find("\r\n\r\n");
    std::size_t sent = 0;
    // The cuts fall after "POST ", inside the last header's value, between the two CRLFs that end
    // the head, and inside the body. At headEnd + 900 the body has 896 bytes in, since it starts
    // at headEnd + 4.
    for (std::size_t at : { std::size_t(5), headEnd - 3, headEnd + 2, headEnd + 900 }) {
        ASSERT_TRUE(pieces.send(request.substr(sent, at - sent)));
        sent = at;
        // No answer may start yet. The short wait gives a premature one time to show itself.
        EXPECT_EQ(pieces.readUntil("HTTP/1.1", 50), "") << "nothing is answered before the request is in";
    }
    ASSERT_TRUE(pieces.send(request.substr(headEnd + 900)));
    EXPECT_NE(pieces.readResponse(5000).find("userToken"), std::string::npos);
    // The connection stays open for its next request.
    ASSERT_TRUE(pieces.send(request));
    EXPECT_NE(pieces.readResponse(5000).find("userToken"), std::string::npos);

    // A client that asks before sending its body (as curl does) is told to go on.
    const std::string asking = loginRequest("Expect: 100-continue\r\n");
    RawConnection waiting(server().port());
    ASSERT_TRUE(waiting.waitConnected(5000));
    // The 4 takes in the blank line, so the head is complete and all of the body is held back.
    const std::size_t askEnd = asking.find("\r\n\r\n") + 4;
    ASSERT_TRUE(waiting.send(asking.substr(0, askEnd)));
    // The body is sent only after this interim answer. A server that waited for the body first
    // would leave both sides waiting.
    EXPECT_NE(waiting.readUntil("100 Continue\r\n\r\n", 5000), "");
    ASSERT_TRUE(waiting.send(asking.substr(askEnd)));
    EXPECT_NE(waiting.readResponse(5000).find("userToken"), std::string::npos);
}

TEST_F(StandinFrontTest, TheWorkersOfABurstEndOnceIdle)
{
    StandinOptions options;
    // The idle time is short so that the workers end soon after the burst. All the streams belong
    // to one account, so its limit has to allow the hundred opened below.
    options.workerIdleTime = std::chrono::milliseconds(200);
    options.pushStreamsPerAccount = 100;
    // This comes before the login, as the session must belong to the server that will be used.
    startServer(options);
    auto user = login(kHeadmasterPhone);
    // The baseline is taken after the login, so workers already running for it are not mistaken
    // for ones left over from the burst.
    const std::size_t before = server().workerCountForTesting();
    {
        // Each open push stream holds a worker.
        std::vector<std::unique_ptr<RawConnection>> streams;
        for (int i = 0; i < 100; ++i) {
            char device[8];
            // Each stream gets its own device token, from "0000" to "0063", which is 99 in hex.
            std::snprintf(device, sizeof device, "%04x", i);
            const std::string body = "userId=" + user->getString("userId")
                + "&userToken=" + user->getString("userToken") + "&deviceToken=" + device;
            streams.push_back(std::make_unique<RawConnection>(server().port()));
            ASSERT_TRUE(streams.back()->waitConnected(5000));
            ASSERT_TRUE(streams.back()->send("POST /push/connect HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                             "application/x-www-form-urlencoded\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\n\r\n" + body));
        }
        // The text awaited is the end of the head and then a chunk of one byte, a newline. Once
        // each stream has shown it, all hundred are open at the same time, and the count below can
        // be relied on.
        for (const auto& stream : streams)
            ASSERT_NE(stream->readUntil("\r\n\r\n1\r\n\n\r\n", 10000), "");
        EXPECT_GE(server().workerCountForTesting(), 100u);
    }
    // The streams went out of scope with the block above, which frees their workers. The twenty
    // seconds are only an upper limit; the wait ends as soon as the count is down.
    EXPECT_TRUE(eventually([&] { return server().workerCountForTesting() <= before; }, std::chrono::seconds(20)))
        << server().workerCountForTesting() << " workers, " << before << " before the burst";
    // After the workers have ended, a new request must still find one.
    EXPECT_FALSE(call("user/login", { { "phone", kTeacherWangPhone }, { "password", kDemoPassword } })->hasError());
}

TEST_F(StandinFrontTest, RequestsSentTogetherAreAnsweredInOrder)
{
    // These ids come from ordinary logins and show below which request an answer belongs to.
    const std::string wang = login(kTeacherWangPhone)->getString("userId");
    const std::string headmaster = login(kHeadmasterPhone)->getString("userId");
    ASSERT_FALSE(wang.empty());
    ASSERT_FALSE(headmaster.empty());

    // Three requests in one write, one of them in chunks.
    RawConnection together(server().port());
    ASSERT_TRUE(together.waitConnected(5000));
    // The request in chunks stands in the middle on purpose. If its end were found a byte too
    // early or too late, the third request would start at the wrong place and fail.
    ASSERT_TRUE(together.sendAll(
        loginRequest() + chunkedLogin(kHeadmasterPhone, { 7, 300 }) + loginRequest("", kHeadmasterPhone), 5000));
    const auto answers = together.readResponses(3, 10000);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(userIdOf(answers[0]), wang);
    EXPECT_EQ(userIdOf(answers[1]), headmaster);
    EXPECT_EQ(userIdOf(answers[2]), headmaster);
    // And the connection takes more.
    ASSERT_TRUE(together.send(loginRequest()));
    EXPECT_EQ(userIdOf(together.readResponse(5000)), wang);

    // A first request that closes the connection is the only one answered.
    RawConnection closing(server().port());
    ASSERT_TRUE(closing.waitConnected(5000));
    // Both requests go out in one write, so the second may already be with the server when it
    // answers the first. It must be dropped all the same, because the first one asked to close.
    ASSERT_TRUE(closing.sendAll(loginRequest("Connection: close\r\n") + loginRequest("", kHeadmasterPhone), 5000));
    // Two answers are asked for so that a wrong second one would be seen.
    const auto closed = closing.readResponses(2, 10000);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(userIdOf(closed[0]), wang);
    EXPECT_NE(closed[0].find("Connection: close"), std::string::npos);
}

TEST_F(StandinFrontTest, BodiesInChunksAreDecodedAndBrokenOnesRefused)
{
    const std::string body = loginBody(kHeadmasterPhone);
    const std::string head = loginHead("Transfer-Encoding: chunked\r\n");
    const std::string plainHead = loginHead("");
    // Gives a size as the hex text of a chunk line, in capitals if asked, since both forms must be
    // understood.
    auto hex = [](std::size_t size, bool capitals = false) {
        char text[32];
        std::snprintf(text, sizeof text, capitals ? "%zX" : "%zx", size);
        return std::string(text);
    };
    // One complete chunk without the closing chunk of size zero, so that each case can add an
    // ending of its own.
    const std::string whole = hex(body.size()) + "\r\n" + body + "\r\n";
    // Each case is a name, the raw request and the status expected. Literals with a NUL inside
    // carry the s suffix, because a plain literal would be cut at the NUL when turned into a
    // string. The size made of many f digits is larger than 64 bits can hold; it must be refused
    // as too large and not wrap round to a small number.
    const struct {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        { "chunks of one byte and more", chunkedLogin(kHeadmasterPhone, { 1, 1, 1, 40, 1000 }), 200 },
        { "capital digits and leading zeros", head + "000" + hex(body.size(), true) + "\r\n" + body + "\r\n000\r\n\r\n",
            200 },
        { "extensions",
            head + hex(10) + " ; name=value;quoted=\"a;b\\\"c\" ; flag\r\n" + body.substr(0, 10) + "\r\n"
                + hex(body.size() - 10) + ";x\r\n" + body.substr(10) + "\r\n0;last=1\r\n\r\n",
            200 },
        { "trailers", head + whole + "0\r\nX-Checksum: 1234\r\nX-Other: two words\r\n\r\n", 200 },
        { "no size", head + "\r\n" + body + "\r\n0\r\n\r\n", 400 },
        { "size not in hex", head + "zz\r\n" + body + "\r\n0\r\n\r\n", 400 },
        { "negative size", head + "-5\r\nphone\r\n0\r\n\r\n", 400 },
        { "size with 0x", head + "0x5\r\nphone\r\n0\r\n\r\n", 400 },
        { "space inside the size", head + "1 0\r\nphone=1234\r\n0\r\n\r\n", 400 },
        { "data longer than its size", head + "3\r\nphone\r\n0\r\n\r\n", 400 },
        { "lines ended by LF alone", head + "5\nphone\n0\n\n", 400 },
        { "NUL in an extension", head + "5;a\0b\r\nphone\r\n0\r\n\r\n"s, 400 },
        { "broken extension", head + "5;=x\r\nphone\r\n0\r\n\r\n", 400 },
        { "trailer that is no field", head + whole + "0\r\nnot a field\r\n\r\n", 400 },
        { "size beyond any bound", head + "fffffffffffffffffffff\r\n", 413 },
        { "chunks and a length", loginHead("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n") + whole + "0\r\n\r\n",
            400 },
        { "an encoding not known", loginHead("Transfer-Encoding: gzip, chunked\r\n") + whole + "0\r\n\r\n", 501 },
        { "chunked twice",
            loginHead("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n") + whole + "0\r\n\r\n", 501 },
        { "two lengths", loginHead("Content-Length: 5\r\nContent-Length: 5\r\n") + "phone", 400 },
        { "length not a number", loginHead("Content-Length: 5x\r\n") + "phone", 400 },
        { "negative length", loginHead("Content-Length: -5\r\n") + "phone", 400 },
        { "an expectation not known", loginHead("Expect: 200-ok\r\nContent-Length: 5\r\n") + "phone", 417 },
        { "NUL in a header", loginHead("X-A: a\0b\r\nContent-Length: 5\r\n"s) + "phone", 400 },
        { "a folded header line", loginHead("X-A: a\r\n  b\r\nContent-Length: 5\r\n") + "phone", 400 },
        { "a head line ended by LF alone", loginHead("X-A: a\nContent-Length: 5\r\n") + "phone", 400 },
        { "a megabyte of headers", loginHead("X-A: " + std::string(1024 * 1024, 'a') + "\r\n"), 431 },
        { "an unknown version", "GET /img/a.png HTTP/2.0\r\nHost: 127.0.0.1\r\n\r\n", 505 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a connection of its own, since a refusal closes the one it came on.
        RawConnection connection(server().port());
        ASSERT_TRUE(connection.waitConnected(5000));
        // The result is not checked: a server that refuses early may close before a long request,
        // such as the megabyte of headers, is fully sent.
        connection.sendAll(c.request, 5000);
        const std::string answer = connection.readResponse(5000);
        ASSERT_EQ(RawConnection::statusOf(answer), c.status) << answer.substr(0, 300);
        // A 200 alone would not show that the chunks were joined properly. The user id does, as it
        // needs phone and password intact.
        if (c.status == 200) {
            EXPECT_FALSE(userIdOf(answer).empty()) << answer;
            continue;
        }
        // Once the framing is broken, nobody can tell where a next request would begin, so the
        // connection must not be used again.
        EXPECT_NE(answer.find("Connection: close"), std::string::npos);
        EXPECT_FALSE(messageOf(answer).empty()) << "the service's own envelope: " << answer;
        EXPECT_TRUE(connection.closedByServer(5000));
    }
}

TEST_F(StandinFrontTest, TheUploadBoundRefusesALargeBodyWithItsMessage)
{
    // Announced too large: refused at its head, before the client sends it.
    for (const std::string extra : { "", "Expect: 100-continue\r\n" }) {
        RawConnection announced(server().port());
        ASSERT_TRUE(announced.waitConnected(5000));
        // Only the head is sent, announcing 9 MiB. With the Expect header too, the first answer
        // must be the refusal and not word to go on.
        ASSERT_TRUE(announced.send(loginHead(extra + "Content-Length: 9437184\r\n")));
        const std::string answer = announced.readResponse(5000);
        EXPECT_EQ(RawConnection::statusOf(answer), 413) << answer;
        EXPECT_EQ(messageOf(answer), "请求内容过大");
    }
    // Chunks that add up to more than the bound: refused at the chunk that
    // goes over.
    RawConnection chunks(server().port());
    ASSERT_TRUE(chunks.waitConnected(5000));
    // The first chunk is 0x500000 bytes, or 5 MiB, and the second announces 0x400000, or 4 MiB,
    // again 9 MiB together. None of the second chunk's data is sent, so the refusal has to come
    // from its size line.
    ASSERT_TRUE(chunks.sendAll(
        loginHead("Transfer-Encoding: chunked\r\n") + "500000\r\n" + std::string(0x500000, 'a') + "\r\n400000\r\n",
        20000));
    const std::string answer = chunks.readResponse(5000);
    EXPECT_EQ(RawConnection::statusOf(answer), 413) << answer;
    EXPECT_EQ(messageOf(answer), "请求内容过大");
    EXPECT_TRUE(chunks.closedByServer(5000));
}

TEST_F(StandinFrontTest, ARequestNotWholeInItsTimeIsRefusedAndTheBytesHeldAreBounded)
{
    StandinOptions options;
    options.requestReadTime = std::chrono::milliseconds(300);
    // This is 230400 bytes: room for two of the 90000-byte starts sent below, 180000 together, but
    // not for three, which would be 270000.
    options.requestBytesHeld = 225 * 1024;
    startServer(options);

    // Each stops part way: in the head, in a chunk, in a long body.
    const std::string slowOnes[]
        = { loginHead("").substr(0, 30), loginHead("Transfer-Encoding: chunked\r\n") + "10\r\nphone",
              loginHead("Content-Length: 100000\r\n") + std::string(1000, 'x') };
    for (const std::string& slow : slowOnes) {
        RawConnection connection(server().port());
        ASSERT_TRUE(connection.waitConnected(5000));
        ASSERT_TRUE(connection.send(slow));
        const std::string answer = connection.readResponse(10000);
        // Having begun a request, the client is told that its time ran out before the connection
        // is closed.
        EXPECT_EQ(RawConnection::statusOf(answer), 408) << slow.substr(0, 40);
        EXPECT_TRUE(connection.closedByServer(5000));
    }

    // Three long bodies each nearly in: the third goes beyond the bytes
    // the service holds for unfinished requests and is refused; the first
    // two finish.
    std::vector<std::unique_ptr<RawConnection>> longOnes;
    // The body is over 92000 bytes long, so sending the first 90000 leaves each request
    // unfinished.
    const std::string body = loginBody() + "&more=" + std::string(45000, 'x') + "&most=" + std::string(45000, 'x');
    for (int i = 0; i < 3; ++i) {
        longOnes.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(longOnes.back()->waitConnected(5000));
        ASSERT_TRUE(longOnes.back()->sendAll(
            loginHead("Content-Length: " + std::to_string(body.size()) + "\r\n") + body.substr(0, 90000), 5000));
        // Waiting until each of the first two is held fixes the order, so that the third is the
        // one to go over the limit. The exact count also relies on the slow connections above
        // being gone.
        if (i < 2)
            ASSERT_TRUE(eventually([&] { return server().waitingConnectionsForTesting() == std::size_t(i + 1); },
                std::chrono::seconds(5)));
    }
    const std::string refused = longOnes[2]->readResponse(5000);
    EXPECT_EQ(RawConnection::statusOf(refused), 503) << refused;
    EXPECT_EQ(messageOf(refused), "服务繁忙，请稍后再试");
    // The refusal must not cost the others anything: with the rest of their bodies sent, both
    // logins succeed.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(longOnes[i]->sendAll(body.substr(90000), 5000));
        const std::string answer = longOnes[i]->readResponse(5000);
        EXPECT_FALSE(userIdOf(answer).empty()) << answer.substr(0, 400);
    }
}

// libcurl as the reference: an upload it sends in chunks of its own making
// (as it does for a body of unknown size, asking to go on first) is kept byte
// for byte, bytes that look like a chunk's end inside it and all.
TEST_F(StandinFrontTest, AnUploadCurlSendsInChunksIsKeptByteForByte)
{
    auto wang = login(kTeacherWangPhone);
    // The seed is fixed, so each run uploads the same bytes and a failure can be repeated.
    std::mt19937 random(7);
    std::string recording = testing_support::media_samples::mp3();
    // About one byte in four is a carriage return, a line feed, a zero digit or a semicolon, the
    // characters chunk lines are made of. Sequences that look like the end of a chunk therefore
    // turn up inside the data, and only a decoder that goes by the sizes gets past them.
    for (int i = 0; i < 300000; ++i)
        recording += static_cast<char>(random() % 4 == 0 ? "\r\n0;"[random() % 4] : random());
    const std::string boundary = "qmBoundary7d1f";
    // Makes one plain form part: the delimiter line, the header, a blank line and the value.
    auto field = [&](const std::string& name, const std::string& value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    // The session pair and the name come before the file. The name "chunked-upload" is what the
    // upload is looked up by at the end, and the last delimiter has two more dashes to close the
    // form.
    const std::string body = field("userId", wang->getString("userId"))
        + field("userToken", wang->getString("userToken")) + field("name", "chunked-upload") + "--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"r.mp3\"\r\n"
          "Content-Type: application/octet-stream\r\n\r\n"
        + recording + "\r\n--" + boundary + "--\r\n";

    // What the read callback works through: the body, how much of it has been handed out, and a
    // seeded generator for the piece sizes, so that the chunks are the same on each run. The body
    // is held by reference and must outlive the transfer.
    struct Source {
        const std::string& bytes;
        std::size_t at = 0;
        std::mt19937 sizes { 11 };
    } source { body };
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    // This header makes libcurl send the body in chunks without a length. The list copies the
    // strings given to it, but must itself live until the transfer is over.
    curl_slist* headers = curl_slist_append(nullptr, "Transfer-Encoding: chunked");
    headers = curl_slist_append(headers, ("Content-Type: multipart/form-data; boundary=" + boundary).c_str());
    const std::string url = server().baseUrl() + "/media/upload";
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    // Pieces of 1 byte to 16 KiB: each becomes a chunk.
    curl_easy_setopt(
        curl, CURLOPT_READFUNCTION, +[](char* to, size_t size, size_t count, void* data) -> size_t {
            auto& from = *static_cast<Source*>(data);
            // The piece is the smallest of three: the room in libcurl's buffer, the bytes left,
            // and a random size from 1 to 16384. Only when nothing is left does it come to zero,
            // which tells libcurl that the body is complete.
            const std::size_t piece = std::min(
                { size * count, from.bytes.size() - from.at, static_cast<std::size_t>(1 + from.sizes() % 16384) });
            std::memcpy(to, from.bytes.data() + from.at, piece);
            from.at += piece;
            return piece;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    // The answer may come in several parts, so they are appended. Returning less than the number
    // of bytes given would make libcurl give up the transfer.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* from, size_t size, size_t count, void* data) -> size_t {
            static_cast<std::string*>(data)->append(from, size * count);
            return size * count;
        });
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    const CURLcode done = curl_easy_perform(curl);
    // It must be a long, since libcurl writes the status through a pointer to that type.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Freed before the checks below, because a failed ASSERT leaves the test at once and would
    // skip the cleanup.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // This covers the transfer only. libcurl counts an error status as a completed transfer too,
    // so the status is checked separately.
    ASSERT_EQ(done, CURLE_OK) << curl_easy_strerror(done);
    EXPECT_EQ(status, 200) << answer;
    auto kept = server().mediaUploadForTesting("chunked-upload");
    ASSERT_TRUE(kept) << answer;
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not some 300000 bytes
    // of binary data.
    EXPECT_TRUE(*kept->bytes == recording) << kept->bytes->size() << " bytes kept of " << recording.size();
}

} // namespace
