#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>

class CoursewareTagGridView;
class DataSilentLoader;

namespace ui {
class Label;
class ScrollView;
} // namespace ui

// The courseware search: the service's search tags as a grid; a tag opens
// the list of its courseware.
class SearchReaultViewController : public BaseViewController {
public:
    std::string className() const override { return "SearchReaultViewController"; }

    void creatSearchResultView();
    void loadSearchResultData();

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
    const std::shared_ptr<CoursewareTagGridView>& tagGrid() const { return tagGrid_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> hintLabel_;
    std::shared_ptr<CoursewareTagGridView> tagGrid_;
    std::shared_ptr<DataSilentLoader> loader_;
};
