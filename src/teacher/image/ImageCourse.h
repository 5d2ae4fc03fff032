/*
 * Looks up course management pictures by name through the shared catalogue. Each accessor passes
 * its own name as the picture's name, so renaming a picture means changing the string as well as
 * the method, and the compiler can't notice a mismatch.
 */
#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The course management action pictures (folder "course/"). Each accessor is null when its picture is missing.
class ImageCourse {
public:
    static ui::ImagePtr course_manage_chat() { return picture("course_manage_chat"); }
    static ui::ImagePtr course_manage_copy() { return picture("course_manage_copy"); }
    static ui::ImagePtr course_manage_edit() { return picture("course_manage_edit"); }
    static ui::ImagePtr course_manage_open() { return picture("course_manage_open"); }
    static ui::ImagePtr course_manage_order() { return picture("course_manage_order"); }
    static ui::ImagePtr course_manage_parents() { return picture("course_manage_parents"); }
    static ui::ImagePtr course_manage_preview() { return picture("course_manage_preview"); }
    static ui::ImagePtr course_manage_stop() { return picture("course_manage_stop"); }
    static ui::ImagePtr course_manage_student() { return picture("course_manage_student"); }
    static ui::ImagePtr course_manage_teacher() { return picture("course_manage_teacher"); }

private:
    // The one place that names the folder. Nothing is kept here: every call asks the catalogue
    // again.
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("course/", name); }
};
