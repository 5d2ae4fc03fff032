#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Class.h"
#include "shared/util/PageLinks.h"
#include "shared/view/BaseViewController.h"

#include <string>

// The edition's pages that a view, a cell or a page of a lower folder opens
// without naming them. TeacherPageOpeners, above every folder, fills every
// link at start-up, in the application and in the test environment alike.
// One per environment.
class TeacherPages final : public PageLinks {
public:
    // What a tile of the home grid opens: a page of `page`'s class, or, when
    // `constructing`, the in-app web page on the under-construction address;
    // nothing when the class is nil.
    struct ModulePage {
        ui::Class<BaseViewController> page;
        bool constructing = false;
    };

    TeacherPages();
    static TeacherPages& links();

    // The home grid's table: what module `moduleId` opens for role `roleId`.
    PageLink<ModulePage(int moduleId, int roleId)> modulePage { *this, "modulePage" };

    // A fresh start-up login page, after a flow of the login pages.
    PageLink<void(const FromPage& from)> openHomeLogin { *this, "openHomeLogin" };

    // The leave list of the morning-check registration.
    PageLink<void(const FromPage& from)> openLeave { *this, "openLeave" };
    // The child's medicine list; `readonly`: the list is only shown.
    PageLink<void(const FromPage& from, const DataItemPtr& record, bool readonly)> openMedicineList { *this,
        "openMedicineList" };

    PageLink<void(const FromPage& from)> openAboutUs { *this, "openAboutUs" };
    // The signed-in user's profile; the login gate comes first.
    PageLink<void(const FromPage& from)> openUserProfile { *this, "openUserProfile" };

    // The activity or the news post of `id`.
    PageLink<void(const FromPage& from, const std::string& id)> openStudentActivityDetail { *this,
        "openStudentActivityDetail" };
    PageLink<void(const FromPage& from, const std::string& id)> openStudentNewsDetail { *this,
        "openStudentNewsDetail" };
    // The messages of the post's author; the post shown.
    PageLink<void(const FromPage& from, const DataItemPtr& record)> openClassMsg { *this, "openClassMsg" };
    PageLink<void(const FromPage& from, const DataItemPtr& record)> openCircleMessageDetail { *this,
        "openCircleMessageDetail" };

    // The course member's forms.
    PageLink<void(const FromPage& from, const std::string& courseId, const std::string& courseTitle,
        const std::string& childId, const std::string& childName)>
        modifyStudent { *this, "modifyStudent" };
    PageLink<void(const FromPage& from, const std::string& courseId, const std::string& courseTitle,
        const std::string& childId, const std::string& childName)>
        addParent { *this, "addParent" };
};
