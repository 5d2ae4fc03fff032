#pragma once

#include <string>
#include <sys/types.h>

#include "support/EnvironmentTest.h"

namespace testing_support {

// Debian's nginx with its RTMP module on a free loopback port, from a
// configuration written to a temporary folder; stopped with the object.
// Streams published to rtmpUrl() + "/<key>" can be played from the same address.
class NginxRtmpServer {
public:
    NginxRtmpServer();
    ~NginxRtmpServer();
    NginxRtmpServer(const NginxRtmpServer&) = delete;
    NginxRtmpServer& operator=(const NginxRtmpServer&) = delete;

    // Why the server cannot run here (no nginx, no RTMP module), or empty.
    static std::string unavailableReason();
    // Starts it and waits until it accepts connections.
    bool start(std::string& error);
    void stop();
    int port() const { return port_; }
    // "rtmp://127.0.0.1:<port>/live"
    std::string rtmpUrl() const;
    std::string errorLog() const;

private:
    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace testing_support
