#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The header card of the course-provider personal page: the round head
// picture, the nick name and the phone; a tap on the card opens the profile
// once the login gate passes. 90 high, screen wide.
class MineTopUserInfoView : public ui::View {
public:
    static constexpr double kHeight = 90;

    MineTopUserInfoView();
    static std::shared_ptr<MineTopUserInfoView> create();
    std::string className() const override { return "MineTopUserInfoView"; }

    // The "user/getUserInfo" reply; an empty or failed one shows the default look.
    void setupData(const DataResultPtr& result);
    void autoAdjustVerticalAlignment();

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

    const std::shared_ptr<ui::ImageView>& headImageView() const { return head_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return name_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phone_; }
    const std::shared_ptr<ui::View>& card() const { return card_; }

protected:
    virtual void build();
    // The press look on or off.
    virtual void showPressed(bool pressed);
    // The card's tap: the profile behind the login gate.
    virtual void onTap();
    // Whether the card takes taps itself; a card that does not leaves them to
    // whoever holds the header.
    virtual bool tapsOnCard() const { return true; }

    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::ImageView> head_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> phone_;
    std::shared_ptr<ui::ImageView> arrow_;
};

// The same card on the school-mode page, without a tap of its own (the page
// opens the personal data form) and with a press look that leaves the arrow.
class NewMineTopUserInfoView : public MineTopUserInfoView {
public:
    static std::shared_ptr<NewMineTopUserInfoView> create();
    std::string className() const override { return "NewMineTopUserInfoView"; }

protected:
    void build() override;
    void showPressed(bool pressed) override;
    // The page's recognizer on the whole header must see the tap: a
    // recognizer of the card would take it first and do nothing.
    bool tapsOnCard() const override { return false; }
};
