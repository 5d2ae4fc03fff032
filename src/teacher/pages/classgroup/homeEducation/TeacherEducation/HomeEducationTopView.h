#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>

class LaceView;

namespace ui {
class Label;
}

// The header of a home–school task's detail: the name on one line, a grey
// line, the whole text, and a lace strip; its height follows the text.
class HomeEducationTopView : public ui::View {
public:
    static std::shared_ptr<HomeEducationTopView> create(const ui::Rect& frame = {});
    std::string className() const override { return "HomeEducationTopView"; }

    // Fills and lays out the header from the detail record and sets its height.
    void setupData(const DataItemPtr& detail);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::View>& line() const { return line_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<LaceView>& bgView() const { return bgView_; }

private:
    void build();

    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<LaceView> bgView_;
};
