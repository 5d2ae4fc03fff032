#pragma once

#include "TwoChoicePickView.h"

#include <memory>
#include <string>

class SexPickView;

class SexPickViewDelegate {
public:
    virtual ~SexPickViewDelegate() = default;
    virtual void sexPickView(SexPickView& picker, const std::string& sexType) = 0;
};

// The sex picker: "男" (code "1") and "女" (code "2"), each an icon and a label.
class SexPickView : public TwoChoicePickView {
public:
    static std::shared_ptr<SexPickView> init();
    static std::shared_ptr<SexPickView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "SexPickView"; }

    void setSexType(const std::string& code) { showCode(code); }
    std::shared_ptr<SexPickViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SexPickViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& male() const { return firstView(); }
    const std::shared_ptr<ui::ImageView>& maleIcon() const { return firstIcon(); }
    const std::shared_ptr<ui::Label>& maleLabel() const { return firstLabel(); }
    const std::shared_ptr<ui::View>& female() const { return secondView(); }
    const std::shared_ptr<ui::ImageView>& femaleIcon() const { return secondIcon(); }
    const std::shared_ptr<ui::Label>& femaleLabel() const { return secondLabel(); }

protected:
    void tellPicked(const std::string& code) override;

private:
    std::weak_ptr<SexPickViewDelegate> delegate_;
};
