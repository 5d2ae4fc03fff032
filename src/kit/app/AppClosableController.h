#pragma once

// A page that closes itself its own way (popping back to a chosen page, say).
// The kit closes such a page through this instead of its plain pop-or-dismiss.
class AppClosableController {
public:
    virtual ~AppClosableController() = default;
    virtual void closeViewController(bool animated) = 0;
};
