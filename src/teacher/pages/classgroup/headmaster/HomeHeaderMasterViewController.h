#pragma once

#include "teacher/pages/classgroup/HomePage/ClassGroupHomePage.h"

#include <memory>

class StudentNewsListHeadView;

// A headmaster's view of one class circle: the same feed under a carousel of
// the class's activities instead of the icons. Made with `masterEnter` set,
// so it never polls the unread counts and never shows the interaction tip.
class HomeHeaderMasterViewController : public ClassGroupHomePage {
public:
    static constexpr double kCarouselHeight = 200;

    HomeHeaderMasterViewController()
        : ClassGroupHomePage(true)
    {
    }
    std::string className() const override { return "HomeHeaderMasterViewController"; }

    // The carousel as the list's header.
    void setupListView();
    // The class's activities for the carousel.
    void loadLeaderTurnsData();

    const std::shared_ptr<StudentNewsListHeadView>& carousel() const { return carousel_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<StudentNewsListHeadView> carousel_;
};
