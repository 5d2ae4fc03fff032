#pragma once

#include "EnvironmentTest.h"

#include <memory>
#include <string>

namespace ui {
class NavigationController;
class Window;
} // namespace ui

namespace testing_support {

// The app on a second phone, inside the same test process: a data folder
// (documents, caches, stores) of its own, its own virtual clock, window and
// navigation, and the same service (the stand-in at `apiBase`). Nothing is
// shared with the first phone but what crosses the service. The fixture's
// helpers (`settle`, `waitFor`, `signIn`, `openWith`) act on the phone in
// force:
//
//   OtherPhone chen(standin().baseUrl());
//   {
//       OtherPhone::InForce on(chen);
//       signIn(kTeacherChenPhone);
//       ...
//   }   // the first phone is in force again
class OtherPhone {
public:
    explicit OtherPhone(const std::string& apiBase);
    ~OtherPhone();
    OtherPhone(const OtherPhone&) = delete;
    OtherPhone& operator=(const OtherPhone&) = delete;

    os::Environment& env() { return *env_; }
    const std::string& root() const { return root_.path(); }
    const std::shared_ptr<ui::NavigationController>& navigation() const { return navigation_; }

    // Puts the phone's app in force for the scope; the one in force before
    // comes back at its end.
    class InForce {
    public:
        explicit InForce(OtherPhone& phone);
        ~InForce();
        InForce(const InForce&) = delete;
        InForce& operator=(const InForce&) = delete;

    private:
        os::Environment* previous_;
    };

private:
    TempDir root_;
    std::unique_ptr<os::Environment> env_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

} // namespace testing_support
