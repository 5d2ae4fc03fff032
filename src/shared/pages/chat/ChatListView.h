#pragma once

#include "kit/listview/ListView.h"

#include <memory>
#include <optional>
#include <vector>

class ChatListViewDelegate;

// The list of a conversation. It measures its position from the bottom, so
// the newest messages stay in place while older ones are added above, and
// asks its delegate for older messages when a scroll comes to rest with the
// loading row at the top in view. A conversation holds thousands of
// messages: bubbles far from the screen keep an estimated height until they
// come near (measuring a text costs far more than guessing it).
class ChatListView : public ListView {
public:
    using ListView::ListView;
    std::string className() const override { return "ChatListView"; }

    std::shared_ptr<ChatListViewDelegate> chatDataSourceDelegate() const { return chatDataSourceDelegate_.lock(); }
    void setChatDataSourceDelegate(std::weak_ptr<ChatListViewDelegate> delegate)
    {
        chatDataSourceDelegate_ = std::move(delegate);
    }
    bool historyDataIsEmpty() const { return historyDataIsEmpty_; }
    void setHistoryDataIsEmpty(bool empty) { historyDataIsEmpty_ = empty; }

    // The distance from the bottom of the visible area to the bottom of the
    // content; 0 while the content is shorter than the list.
    double contentOffsetBottom() const;
    // Moves the content (without animation) so that distance holds; nothing
    // while the content is shorter than the list. 0 shows the newest row.
    void setContentOffsetBottom(double offsetBottom);
    // Whether the content is shorter than the list.
    bool contentIsShort() const;

    void autoCheckAndLoadHistoryData();

    // Rows added to the data without a reload: the rows on screen keep their
    // cells (told their new places) and the heights already measured stay.
    void insertMessageRows(const std::vector<ui::IndexPath>& indexPaths);

    std::optional<double> estimatedHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    void didCreate() override;

private:
    std::weak_ptr<ChatListViewDelegate> chatDataSourceDelegate_;
    bool historyDataIsEmpty_ = false;
    // One wide character of the bubble text, measured once for the estimates.
    std::optional<ui::Size> textGlyph_;
};
