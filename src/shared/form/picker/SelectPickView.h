#pragma once

#include "TwoChoicePickView.h"

#include <memory>
#include <string>

class SelectPickView;

class SelectPickViewDelegate {
public:
    virtual ~SelectPickViewDelegate() = default;
    virtual void selectPickView(SelectPickView& picker, const std::string& sexType) = 0;
};

// The yes/no picker: "是" (code "1") and "否" (code "0"), each a check box and a label.
class SelectPickView : public TwoChoicePickView {
public:
    static std::shared_ptr<SelectPickView> init();
    static std::shared_ptr<SelectPickView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "SelectPickView"; }

    void setSexType(const std::string& code) { showCode(code); }
    std::shared_ptr<SelectPickViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SelectPickViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& sure() const { return firstView(); }
    const std::shared_ptr<ui::ImageView>& sureIcon() const { return firstIcon(); }
    const std::shared_ptr<ui::Label>& sureLabel() const { return firstLabel(); }
    const std::shared_ptr<ui::View>& deny() const { return secondView(); }
    const std::shared_ptr<ui::ImageView>& denyIcon() const { return secondIcon(); }
    const std::shared_ptr<ui::Label>& denyLabel() const { return secondLabel(); }

protected:
    void tellPicked(const std::string& code) override;

private:
    std::weak_ptr<SelectPickViewDelegate> delegate_;
};
