#include "NginxRtmpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kRtmpModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

bool exists(const char* path)
{
    struct stat st { };
    return ::stat(path, &st) == 0;
}

int freeLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace

NginxRtmpServer::NginxRtmpServer() = default;

NginxRtmpServer::~NginxRtmpServer()
{
    stop();
}

std::string NginxRtmpServer::unavailableReason()
{
    if (!exists(kNginx))
        return std::string("nginx is not installed (") + kNginx + "); scripts/setup installs nginx-light";
    if (!exists(kRtmpModule))
        return std::string("nginx's RTMP module is not installed (") + kRtmpModule
            + "); scripts/setup installs libnginx-mod-rtmp";
    return {};
}

bool NginxRtmpServer::start(std::string& error)
{
    if (auto reason = unavailableReason(); !reason.empty()) {
        error = reason;
        return false;
    }
    port_ = freeLoopbackPort();
    const std::string dir = dir_.path();
    {
        std::ofstream conf(dir + "/nginx.conf");
        conf << "load_module " << kRtmpModule << ";\n"
             << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
             << "pid " << dir << "/nginx.pid;\n"
             << "error_log " << dir << "/error.log warn;\n"
             << "events { worker_connections 64; }\n"
             << "rtmp { server { listen 127.0.0.1:" << port_ << "; chunk_size 4096;\n"
             << "  application live { live on; record off; } } }\n";
    }
    const std::string conf = dir + "/nginx.conf";
    const std::string log = dir + "/error.log";
    std::vector<std::string> args = { kNginx, "-p", dir, "-c", conf, "-e", log };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, kNginx, nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        error = "nginx did not start";
        return false;
    }
    for (int i = 0; i < 200; ++i) {
        if (accepts(port_))
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error = "nginx ended at once: " + errorLog();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    error = "nginx did not listen: " + errorLog();
    stop();
    return false;
}

void NginxRtmpServer::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string NginxRtmpServer::rtmpUrl() const
{
    return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live";
}

std::string NginxRtmpServer::errorLog() const
{
    std::ifstream in(dir_.path() + "/error.log");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace testing_support
