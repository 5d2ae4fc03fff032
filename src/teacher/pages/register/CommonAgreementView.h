#pragma once

#include "CommonAgreementViewDelegate.h"

#include "platform/ui/LinkLabel.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// The agreement line: a check box and "prefix + name", where a tap on the
// prefix ticks the box like a tap on the box, and a tap on the name opens
// the agreement's web page. The owner sets the four texts, then calls
// `updateLabel`.
class CommonAgreementView : public ui::View, public ui::LinkLabelDelegate {
public:
    CommonAgreementView();
    static std::shared_ptr<CommonAgreementView> create();
    std::string className() const override { return "CommonAgreementView"; }

    // Rebuilds the label from the texts and the font size.
    void updateLabel();
    bool checked() const { return checked_; }
    void setChecked(bool checked);
    // Flips the box, then tells the delegate.
    void onToggleCheckStatus();

    bool horizontalCenter() const { return horizontalCenter_; }
    void setHorizontalCenter(bool on)
    {
        horizontalCenter_ = on;
        setNeedsLayout();
    }
    double fontSize() const { return fontSize_; }
    void setFontSize(double size) { fontSize_ = size; }
    void setAgreementPrefix(std::string text) { agreementPrefix_ = std::move(text); }
    void setAgreementName(std::string text) { agreementName_ = std::move(text); }
    void setAgreementContentUrl(std::string url) { agreementContentUrl_ = std::move(url); }
    void setAgreementContentTitle(std::string title) { agreementContentTitle_ = std::move(title); }
    const std::string& agreementContentUrl() const { return agreementContentUrl_; }
    void setDelegate(std::weak_ptr<CommonAgreementViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& checkBox() const { return checkBox_; }
    const std::shared_ptr<ui::LinkLabel>& label() const { return label_; }

    void layoutSubviews() override;
    void didSelectLinkWithURL(ui::LinkLabel& label, const std::string& url) override;

private:
    std::shared_ptr<ui::ImageView> checkBox_;
    std::shared_ptr<ui::LinkLabel> label_;
    bool checked_ = false;
    bool horizontalCenter_ = false;
    double fontSize_ = 14;
    std::string agreementPrefix_;
    std::string agreementName_;
    std::string agreementContentUrl_;
    std::string agreementContentTitle_;
    std::weak_ptr<CommonAgreementViewDelegate> delegate_;
};
