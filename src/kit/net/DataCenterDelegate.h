#pragma once

#include "kit/data/model/DataValue.h"

class DataCenter;

// The receiver of a DataCenter: told once, on the main run loop, with the
// request and its reply envelope (never nullptr). Not told when the request
// was stopped or ended with the relogin signal.
class DataCenterDelegate {
public:
    virtual ~DataCenterDelegate() = default;
    virtual void onReceived(DataCenter& dataCenter, const DataResultPtr& result) = 0;
    // The request ended with the relogin signal: nothing is delivered, so a
    // receiver that holds itself for the reply lets go here. Optional.
    virtual void onReloginSignal(DataCenter& dataCenter) { }
};
