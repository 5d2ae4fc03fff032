#include "shared/util/EditionPages.h"
#include "shared/util/SharedPages.h"
#include "teacher/util/TeacherPages.h"

#include "support/EnvironmentTest.h"

#include <string>
#include <vector>

namespace {

// Every link of every set, named "<set>: <link>", that no opener fills.
std::vector<std::string> unfilledLinks()
{
    std::vector<std::string> names;
    auto add = [&](const char* set, const PageLinks& links) {
        for (const auto& name : links.unfilled())
            names.push_back(std::string(set) + ": " + name);
    };
    add("shared", SharedPages::links());
    add("edition", EditionPages::links());
    add("teacher", TeacherPages::links());
    return names;
}

class PageLinksTest : public testing_support::EnvironmentTest { };

TEST_F(PageLinksTest, TheTestEnvironmentFillsEveryLink)
{
    EXPECT_EQ(unfilledLinks(), std::vector<std::string> {});
}

// Each set lists every link it declares, so one left out by its opener is named.
TEST_F(PageLinksTest, ALinkLeftUnfilledIsNamed)
{
    SharedPages::links().pickPictures.fill(nullptr);
    EditionPages::links().openTaskForm.fill(nullptr);
    TeacherPages::links().modulePage.fill(nullptr);
    TeacherPages::links().addParent.fill(nullptr);

    EXPECT_EQ(unfilledLinks(),
        (std::vector<std::string> {
            "shared: pickPictures", "edition: openTaskForm", "teacher: modulePage", "teacher: addParent" }));
    EXPECT_FALSE(TeacherPages::links().modulePage(2, 7).page) << "an unfilled table opens nothing";
}

} // namespace
