#pragma once

#include "shared/pages/childrenselector/MultiLayerSelector.h"

#include <memory>
#include <string>

class TwoTitleView;

// The class teacher's way to the attendance board: the school and class
// picker titled with today's date; a picked class opens its board on top.
class ClassTeacherCheckViewController : public MultiLayerSelector {
public:
    std::string className() const override { return "ClassTeacherCheckViewController"; }

    // Today as the title's second line: "yyyy-MM-dd 星期X".
    static std::string createTime();
    void selectItem(const DataItemPtr& item) override;

    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<TwoTitleView> twoTitle_;
};
