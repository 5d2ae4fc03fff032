#pragma once

#include "teacher/util/TeacherPages.h"

// The home grid's table of modules. It names the page classes of every area,
// so it stands above them; the grid reads it through TeacherPages.
class IndexModules {
public:
    IndexModules() = delete;

    // What module `moduleId` opens for role `roleId`. The module id is the
    // whole contract with the server.
    static TeacherPages::ModulePage modulePage(int moduleId, int roleId);
};
