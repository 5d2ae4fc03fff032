#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// One user who praised a news item or activity: a round head picture.
class StudentNewsDetailGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "studentNewsDetailGridCell";

    StudentNewsDetailGridCell();
    std::string className() const override { return "StudentNewsDetailGridCell"; }
    static ui::Size sizeOfCell() { return { 30, 30 }; }
    // A round picture from the address, square-cut; the error picture without one.
    static void showHead(const std::shared_ptr<ui::ImageView>& view, const std::string& url);

    void bindCellData(const DataItemPtr& praiser);
    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
};
