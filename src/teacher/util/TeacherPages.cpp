/*
 * Builds the page links and returns the one instance per environment.
 */
#include "TeacherPages.h"

#include "platform/os/Environment.h"

TeacherPages::TeacherPages()
    : PageLinks("teacher pages")
{
}

TeacherPages& TeacherPages::links()
{
    return *os::Environment::current().singleton<TeacherPages>();
}
