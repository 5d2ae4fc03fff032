#pragma once

// Fills the links to the shared pages that views and cells ask for
// (SharedPages). The application does it at start-up; a test environment does it too,
// so a tap in a view opens what it opens in the application.
class SharedPageOpeners {
public:
    SharedPageOpeners() = delete;

    static void install();
};
