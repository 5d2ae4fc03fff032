// The test proxy as a program, for the real-window checks: it stands
// between the app and the stand-in and breaks the requests its rules name.
//
//   fault_proxy UPSTREAM_PORT RULE...
//   RULE: PATH:FAULT[:TIMES]   FAULT: relogin, hang, reset, cut, delay<seconds>, status<code>
//
// Prints "listening on 127.0.0.1:PORT" and runs until it is stopped.

#include "support/FaultProxy.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopping = 0;

bool parse(const std::string& text, testing_support::FaultProxy::Rule& rule)
{
    using Fault = testing_support::FaultProxy::Fault;
    auto first = text.find(':');
    if (first == std::string::npos)
        return false;
    rule.path = text.substr(0, first);
    auto second = text.find(':', first + 1);
    std::string fault = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        rule.times = std::stoi(text.substr(second + 1));
    if (fault == "relogin")
        rule.fault = Fault::Relogin;
    else if (fault == "hang")
        rule.fault = Fault::Hang;
    else if (fault == "reset")
        rule.fault = Fault::Reset;
    else if (fault == "cut")
        rule.fault = Fault::Cut;
    else if (fault.rfind("delay", 0) == 0) {
        rule.fault = Fault::Delay;
        rule.seconds = std::stod(fault.substr(5));
    } else if (fault.rfind("status", 0) == 0) {
        rule.fault = Fault::Status;
        rule.status = std::stoi(fault.substr(6));
    } else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fault_proxy UPSTREAM_PORT RULE...\n");
        return 2;
    }
    testing_support::FaultProxy proxy(std::stoi(argv[1]));
    for (int i = 2; i < argc; ++i) {
        testing_support::FaultProxy::Rule rule;
        if (!parse(argv[i], rule)) {
            std::fprintf(stderr, "fault_proxy: cannot read the rule %s\n", argv[i]);
            return 2;
        }
        proxy.add(rule);
    }
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::printf("listening on 127.0.0.1:%d\n", proxy.port());
    std::fflush(stdout);
    while (!stopping)
        ::usleep(100 * 1000);
    proxy.stop();
    return 0;
}
