#pragma once

#include <functional>
#include <vector>

namespace services {

// How the desktop's push service stand-ins (the device token, the push
// clients' registrations and bindings) answer: on the run loop, as replies
// from the service's servers would. The app holds them back while its first
// page is painted, as a real service's replies, a round trip away, arrive
// after it: what they store (the token, the push status) writes the
// databases, and a database's first write of a run waits for the disk.
// One per environment.
class PushServiceReplies {
public:
    static PushServiceReplies& shared();

    // Runs `reply` on the run loop: at once when nothing holds the replies,
    // else once they are let go, in the order given.
    void post(std::function<void()> reply);

    void hold();
    // Posts the replies held back, in order, and answers at once again.
    void letGo();
    bool isHeld() const { return held_; }

private:
    bool held_ = false;
    std::vector<std::function<void()>> waiting_;
};

} // namespace services
