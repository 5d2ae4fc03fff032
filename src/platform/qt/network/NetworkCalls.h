#pragma once

// Qt Network's network information, as the network module
// (network/NetworkModule.cpp) hands it over. Qt Network brings its proxy
// libraries and a backend plugin with it, which the first page never needs:
// the module is loaded once the first frame is painted.

#include <cstddef>
#include <functional>
#include <string>

namespace qtbackend {

struct NetworkCalls {
    std::size_t size = sizeof(NetworkCalls);
    // Starts watching the machine's network: `report` gets the link (as
    // QNetworkInformation orders its reachability) and whether it is a
    // mobile one, now and after every change, on the Qt application's
    // thread, until the watch is stopped. nullptr, with nothing reported,
    // when no backend tells the state on this machine.
    void* (*startWatching)(std::function<void(int link, bool cellular)> report) = nullptr;
    void (*stopWatching)(void* watch) = nullptr;

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const NetworkCalls* load(std::string* error = nullptr);
};

} // namespace qtbackend

// The module's one entry point.
extern "C" const void* quillmere_network_calls();
