#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "shared/view/BaseViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Button;
}

// The first-run guide: three full-screen pictures swiped through, the last
// with an enter button that brings up a fresh root page and runs the
// start-up's action (which records that this version's guide was seen).
class GuideViewController : public BaseViewController, public ui::ScrollViewDelegate {
public:
    static constexpr int kScrollViewTag = 10001;

    void gotoGuide();
    void handleEnterButton();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return hidesStatusBar_; }

    const std::vector<ui::ImagePtr>& guideArray() const { return guideArray_; }
    void setGuideArray(std::vector<ui::ImagePtr> pictures) { guideArray_ = std::move(pictures); }
    const std::shared_ptr<ui::Button>& enterButton() const { return enterButton_; }
    void setEnterButton(std::shared_ptr<ui::Button> button) { enterButton_ = std::move(button); }
    const std::function<void()>& enterButtonBlock() const { return enterButtonBlock_; }
    void setEnterButtonBlock(std::function<void()> block) { enterButtonBlock_ = std::move(block); }

protected:
    void viewDidLoad() override;

private:
    std::vector<ui::ImagePtr> guideArray_;
    std::shared_ptr<ui::Button> enterButton_;
    std::function<void()> enterButtonBlock_;
    bool hidesStatusBar_ = false;
};
