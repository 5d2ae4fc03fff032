#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// The photo editor's top bar: back, the title "编辑照片" and "下一步".
class NewCropperTopView : public ui::View {
public:
    explicit NewCropperTopView(const ui::Rect& frame);
    static std::shared_ptr<NewCropperTopView> create(const ui::Rect& frame);
    std::string className() const override { return "NewCropperTopView"; }

    void setNextButtonBlock(std::function<void()> block) { nextButtonBlock_ = std::move(block); }
    bool hasNextButtonBlock() const { return bool(nextButtonBlock_); }
    void toBack();
    void toNext();

    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& nextBtn() const { return nextBtn_; }

private:
    void build();

    std::function<void()> nextButtonBlock_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> nextBtn_;
};
