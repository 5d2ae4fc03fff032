#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The grey box of a post that carries a class news or activity: an icon with
// the kind written in it and the post's text beside it. A tap opens what is
// attached (`onTouch`, nothing in the base).
class AttachView : public ui::View {
public:
    static std::shared_ptr<AttachView> create(const ui::Rect& frame);
    explicit AttachView(const ui::Rect& frame);
    std::string className() const override { return "AttachView"; }

    // Shows the box and the record's "content".
    void setDetail(const DataItemPtr& detail);
    const DataItemPtr& detail() const { return detail_; }
    virtual void onTouch() { }

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& type() const { return type_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }

    void layoutSubviews() override;

protected:
    void build(const std::string& kind, ui::ImagePtr picture);

private:
    DataItemPtr detail_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> type_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Button> tapArea_;
};
