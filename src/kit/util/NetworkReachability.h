#pragma once

// Tests of the network state over the platform's reachability.
class NetworkReachability {
public:
    // YES when the default route is reachable.
    static bool connectedToNetWork();
    static bool isCurrentNetworkStatusWifi();
    static bool isCurrentNetworkStatusWWAN();
};
