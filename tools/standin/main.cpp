// The stand-in service: serves the demo school on 127.0.0.1 until SIGINT or
// SIGTERM. With "--port 0" it picks a free port; either way its first line
// on stdout is "listening on 127.0.0.1:PORT".
#include "standin/StandinServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void usage()
{
    std::printf("usage: quillmere-standin [--port N] [--data DIR] [--token-ttl SECONDS]\n"
                "                         [--offer-upgrade] [--force-upgrade]\n"
                "                         [--live-push-url rtmp://HOST:PORT/APP]\n");
}

std::optional<long> number(const char* text, long low, long high)
{
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    StandinOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--port" || arg == "--token-ttl") {
            auto parsed = arg == "--port" ? number(value, 0, 65535) : number(value, 1, 365L * 24 * 3600);
            if (!parsed) {
                std::fprintf(stderr, "quillmere-standin: %s needs a number in range\n", arg.c_str());
                return 2;
            }
            if (arg == "--port")
                options.port = static_cast<int>(*parsed);
            else
                options.tokenTtl = std::chrono::seconds(*parsed);
            ++i;
        } else if (arg == "--live-push-url" && value) {
            options.livePushUrl = value;
            ++i;
        } else if (arg == "--data" && value) {
            options.dataDir = value;
            ++i;
        } else if (arg == "--offer-upgrade") {
            options.offerUpgrade = true;
        } else if (arg == "--force-upgrade") {
            options.forceUpgrade = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // The server's threads inherit this mask, so the signals reach sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    StandinServer server(std::move(options));
    if (auto error = server.start()) {
        std::fprintf(stderr, "quillmere-standin: %s\n", error->c_str());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
