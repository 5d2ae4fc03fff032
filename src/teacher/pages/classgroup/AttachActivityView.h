#pragma once

#include "AttachView.h"

// The box of a post that carries a class activity; a tap opens it.
class AttachActivityView : public AttachView {
public:
    static std::shared_ptr<AttachActivityView> create(const ui::Rect& frame);
    using AttachView::AttachView;
    std::string className() const override { return "AttachActivityView"; }

    void onTouch() override;
};
