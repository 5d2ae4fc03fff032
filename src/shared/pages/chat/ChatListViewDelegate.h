#pragma once

class ChatListView;

// The owner of a conversation list: asked for older messages when the
// reader reaches the top.
class ChatListViewDelegate {
public:
    virtual ~ChatListViewDelegate() = default;
    virtual void loadHistoryDataForChatListView(ChatListView& listView) = 0;
};
