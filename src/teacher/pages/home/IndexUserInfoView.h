#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The home page's bar title: the user's round head picture and the school's name.
class IndexUserInfoView : public ui::View {
public:
    static std::shared_ptr<IndexUserInfoView> create();
    IndexUserInfoView();
    std::string className() const override { return "IndexUserInfoView"; }

    // The home reply's detail record: "headImgUrl".
    void bindIndexData(const DataItemPtr& detail);
    void layoutSubviews() override;

    ui::ImageView& headView() { return *headView_; }
    ui::Label& titleLabel() { return *titleLabel_; }

private:
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> headView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
