#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class LittleVideoView;
class MessageImageView;

namespace ui {
class Button;
class Label;
} // namespace ui

// A parent's completion post (a class circle post record): "完成内容", the
// text folded to four lines with "全文", then the pictures (type 1) or the
// short video playing silently (type 2). Types 3 and 4 show no text.
class ParentsEducationDetailListCell : public DataTableCell {
public:
    std::string className() const override { return "ParentsEducationDetailListCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The number of lines the text takes at that width (14-point system font).
    static double lineNumberOfContent(const std::string& text, double width);
    // The height of the text at that width (14-point system font, at most 1000).
    static double heightOfStr(const std::string& text, double width);

    void bindCellView() override;
    void bindCellData() override;
    void showFullContentAction();
    void onPlayerTap();

    const std::shared_ptr<ui::Label>& headingLabel() const { return heading_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return content_; }
    const std::shared_ptr<ui::Button>& fullTextButton() const { return fullText_; }
    const std::shared_ptr<MessageImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<LittleVideoView>& videoView() const { return video_; }

private:
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::Label> heading_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Button> fullText_;
    std::shared_ptr<MessageImageView> imageView_;
    std::shared_ptr<LittleVideoView> video_;
};
