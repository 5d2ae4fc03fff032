#pragma once

#include "AttachView.h"

// The box of a post that carries a class news; a tap opens it.
class AttachNewsView : public AttachView {
public:
    static std::shared_ptr<AttachNewsView> create(const ui::Rect& frame);
    using AttachView::AttachView;
    std::string className() const override { return "AttachNewsView"; }

    void onTouch() override;
};
