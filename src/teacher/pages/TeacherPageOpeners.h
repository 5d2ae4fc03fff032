#pragma once

// Registers with the navigator the edition's pages that views, cells and
// pages of lower areas ask for (TeacherPages), and the home grid's pages
// under the class names of its module table. The application does it at
// start-up; a test environment does it too, so a tap opens what it opens in
// the application.
class TeacherPageOpeners {
public:
    TeacherPageOpeners() = delete;

    static void install();
};
