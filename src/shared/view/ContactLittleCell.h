#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A compact contact row: the name, a message icon and a phone icon.
class ContactLittleCell : public DataTableCell {
public:
    std::string className() const override { return "ContactLittleCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The name shown for a contact record: the first non-empty of "name",
    // "realName" and "roleName" (else "联系人"), without the titles "老师" and "园长".
    static std::string displayName(const DataItem& contact);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const ui::Label& nameLabel() const { return *nameLabel_; }
    const std::shared_ptr<ui::ImageView>& phoneIcon() const { return phoneIcon_; }
    const std::shared_ptr<ui::ImageView>& messageIcon() const { return messageIcon_; }

private:
    void onPhone();
    void onMessage();

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> phoneIcon_;
    std::shared_ptr<ui::ImageView> messageIcon_;
};
