#pragma once

#include "kit/listview/DataTableCell.h"
#include "shared/view/ShareNiceCommentButtonViewDelegate.h"

#include <memory>

class RecipeGridView;
class ShareNiceCommentButtonView;

namespace ui {
class Button;
class Label;
} // namespace ui

// A school post (news or activity) in the campus tab's lists: its title, the
// posting time, at most two lines of its text, its pictures, "删除" when the
// user may delete it, the share, praise and comment bar and, for an
// activity, the enrolment button whose picture tells the user's state. The
// row deletes and enrols itself and writes what changes into its record,
// which the list keeps; a tap elsewhere on the row is the list page's.
class DynamicListViewCell : public DataTableCell, public ShareNiceCommentButtonViewDelegate {
public:
    static constexpr std::int32_t kRelatedType = 3;

    std::string className() const override { return "DynamicListViewCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's height for a post at a list width; the layout uses the same measures.
    static double heightForDetail(const DataItem& detail, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    // The delete link's action: confirm, then delete and reload the section.
    void onDelete();
    // The enrolment button's action, by the record's state.
    void onJoin();

    // ShareNiceCommentButtonViewDelegate
    void finishAddNiceWithDataItem(const DataItemPtr& record) override;
    void finishAddComment() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& postTime() const { return postTime_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<ui::Label>& deleteLabel() const { return delete_; }
    const std::shared_ptr<ui::Button>& addjoin() const { return addjoin_; }
    const std::shared_ptr<RecipeGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ShareNiceCommentButtonView>& buttonView() const { return buttonView_; }

private:
    void join(const DataItemPtr& record);

    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> postTime_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Label> delete_;
    std::shared_ptr<ui::Button> addjoin_;
    std::shared_ptr<RecipeGridView> gridView_;
    std::shared_ptr<ShareNiceCommentButtonView> buttonView_;
};
