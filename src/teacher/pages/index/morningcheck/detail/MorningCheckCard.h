#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui
class ContactLittleList;

// The child card of the gate pages: name and class over a line, the child's
// picture, health notes in red, and the family's contacts on the right.
class MorningCheckCard : public ui::View {
public:
    static std::shared_ptr<MorningCheckCard> initWithFrame(const ui::Rect& frame);
    explicit MorningCheckCard(const ui::Rect& frame);
    std::string className() const override { return "MorningCheckCard"; }

    void setupItem(const DataItemPtr& item);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& topInfo() const { return topInfo_; }
    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& healthLabel() const { return healthLabel_; }
    const std::shared_ptr<ContactLittleList>& contactList() const { return contactList_; }

private:
    void setup();

    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> topInfo_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> healthLabel_;
    std::shared_ptr<ContactLittleList> contactList_;
};
