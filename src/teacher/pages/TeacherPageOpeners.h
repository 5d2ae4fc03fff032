#pragma once

// Fills the links to the edition's pages that views, cells and pages of lower
// folders ask for (TeacherPages, with the home grid's module table) and those
// the shared pages ask for (EditionPages). The application does it at
// start-up; a test environment does it too, so a tap opens what it opens in
// the application.
class TeacherPageOpeners {
public:
    TeacherPageOpeners() = delete;

    static void install();
};
