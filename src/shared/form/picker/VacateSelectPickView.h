#pragma once

#include "TwoChoicePickView.h"

#include <memory>
#include <string>

class VacateSelectPickView;

class VacateSelectPickViewDelegate {
public:
    virtual ~VacateSelectPickViewDelegate() = default;
    virtual void VacateSelectPickView(VacateSelectPickView& picker, const std::string& selectType) = 0;
};

// The kind-of-leave picker: "病假" (code "1") and "事假" (code "2"), 16-point labels alone.
class VacateSelectPickView : public TwoChoicePickView {
public:
    static std::shared_ptr<VacateSelectPickView> init();
    static std::shared_ptr<VacateSelectPickView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "VacateSelectPickView"; }

    void setLeaveType(const std::string& code) { showCode(code); }
    std::shared_ptr<VacateSelectPickViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VacateSelectPickViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& illView() const { return firstView(); }
    const std::shared_ptr<ui::Label>& illLabel() const { return firstLabel(); }
    const std::shared_ptr<ui::View>& thingView() const { return secondView(); }
    const std::shared_ptr<ui::Label>& thingLabel() const { return secondLabel(); }

protected:
    void tellPicked(const std::string& code) override;

private:
    std::weak_ptr<VacateSelectPickViewDelegate> delegate_;
};
