// The page fixture for pages opened from a teacher's home grid.
#pragma once

#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>

namespace testing_support {

class HomeGridPageTest : public PageTest {
protected:
    // Taps the grid's tile of that title, as the teacher does, and answers
    // the page it opens.
    std::shared_ptr<ui::ViewController> openTile(IndexViewController& home, const std::string& title)
    {
        home.gridView()->layoutIfNeeded();
        auto cell = ui::testing::find<IndexGridCell>(
            *home.gridView(), [&](IndexGridCell& c) { return c.titleLabel().text() == title; });
        EXPECT_NE(cell, nullptr) << title;
        if (!cell || !ui::testing::tap(*cell))
            return nullptr;
        settle();
        advance(kAnimationSeconds);
        return navigation()->topViewController();
    }
};

} // namespace testing_support
