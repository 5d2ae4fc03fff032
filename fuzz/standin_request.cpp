// The stand-in answers whatever reaches its port: any bytes sent as a
// request (the request line, headers, a form or multipart body) are read and
// answered or refused, never crash it. One stand-in runs for the whole
// session; each input goes over a fresh connection and is answered before
// the next.
#include "standin/StandinServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

StandinServer& server()
{
    static StandinServer* running = [] {
        auto* made = new StandinServer(StandinOptions {});
        if (made->start())
            std::abort();
        return made;
    }();
    return *running;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int port = server().port();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    std::size_t sent = 0;
    while (sent < size) {
        auto n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    // The reply, until the stand-in closes (a bounded wait: a request it
    // still waits on ends with the connection).
    char buffer[16384];
    for (int rounds = 0; rounds < 200; ++rounds) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 10) <= 0)
            continue;
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0)
            break;
    }
    ::close(fd);
    return 0;
}
