#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui
class ORVMorningCheckGirdView;

// A child of today's overview: a round picture, the name with the status and
// the class on a tile coloured by the status; a pale cover marks the chosen one.
class ORVMorningCheckGirdViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ORVMorningCheckGirdViewCell";

    ORVMorningCheckGirdViewCell();
    std::string className() const override { return "ORVMorningCheckGirdViewCell"; }

    // S x S with S = floor((screen width - 40) / 3).
    static ui::Size sizeForCell();
    // The tile colour and status label of a status code.
    static std::pair<std::string, std::string> colourAndLabel(int status);

    void gridView(ORVMorningCheckGirdView& grid, const DataItemPtr& record, int cellIndex);

    const std::shared_ptr<ui::ImageView>& imgIcon() const { return imgIcon_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& checkResult() const { return checkResult_; }
    const std::shared_ptr<ui::Label>& classLabel() const { return class_; }
    const std::shared_ptr<ui::View>& cover() const { return cover_; }

private:
    std::shared_ptr<ui::ImageView> imgIcon_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> checkResult_;
    std::shared_ptr<ui::Label> class_;
    std::shared_ptr<ui::View> cover_;
};
