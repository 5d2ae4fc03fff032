/*
 * Reads and changes the praise and comment lists that a post record carries. The writing functions
 * reach a list through entriesOf, which adds a missing one, and put the caller's id on each new
 * entry; that id is what later finds a praise again. showEntries is the way out: it fills another
 * record with copies that lack the read mark.
 */
#include "PostInteractions.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "OperationTable.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

namespace PostInteractions {

DataItemArrayPtr entriesOf(DataItem& post, const char* key)
{
    auto list = post.getDataItemArray(key);
    if (!list) {
        list = DataItemArray::create();
        // Callers add to the returned list without setting it again, so they rely on the post
        // holding this same list.
        post.setDataItemArray(list, key);
    }
    return list;
}

void showEntries(const DataItem& post, DataItem& shown)
{
    for (const char* key : { "praises", "comments" }) {
        auto entries = DataItemArray::create();
        if (auto kept = post.getDataItemArray(key)) {
            for (std::size_t i = 0; i < kept->size(); ++i) {
                if (auto entry = kept->getItem(i)) {
                    // The mark is taken off a copy, because the stored entry must keep it.
                    auto copy = entry->copy();
                    copy->remove("readByAuthor");
                    entries->addObject(copy);
                }
            }
        }
        // Set even when the post has no such list, so the shown record carries both keys, empty if
        // need be.
        shown.setDataItemArray(entries, key);
    }
}

DataResultPtr addPraise(ApiCall& call, DataItem& post)
{
    const std::string me = call.user->getString("userId");
    auto praises = entriesOf(post, "praises");
    // The caller's id decides, so a second praise is refused even after a change of nickname.
    if (praises->firstItemMatchesValue(me, "userId"))
        return ApiReply::failure("您已经赞过了");
    // Praise by the post's own author starts out as read.
    praises->addObject(DataItem::fromDictionary({ { "userId", me }, { "nickName", call.user->getString("nickName") },
        { "headImgUrl", call.user->getString("headImgUrl") }, { "createDate", nowText() },
        { "readByAuthor", post.getString("userId") == me } }));
    return ApiReply::success("点赞成功");
}

DataResultPtr cancelPraise(ApiCall& call, DataItem& post)
{
    auto praises = entriesOf(post, "praises");
    auto mine = praises->firstItemMatchesValue(call.user->getString("userId"), "userId");
    if (!mine)
        return ApiReply::failure("您还没有赞过");
    praises->removeObject(mine);
    return ApiReply::success("已取消");
}

DataResultPtr addComment(ApiCall& call, DataItem& post, const std::string& content, const std::string& replyUserId,
    const std::string& replyName)
{
    const std::string me = call.user->getString("userId");
    // Checked before an id is drawn, so a refused comment uses none up.
    if (auto full = refusalWhenFull(*entriesOf(post, "comments"), "userId", me))
        return full;
    const std::string id = call.school.nextId();
    entriesOf(post, "comments")
        ->addObject(DataItem::fromDictionary({ { "id", id }, { "userId", me },
            { "nickName", call.user->getString("nickName") }, { "headImgUrl", call.user->getString("headImgUrl") },
            { "content", content }, { "replyUserId", replyUserId }, { "replyName", replyName },
            { "createDate", nowText() }, { "readByAuthor", post.getString("userId") == me } }));
    return ApiReply::detail(DataItem::fromDictionary({ { "id", id }, { "replyName", replyName } }), "评论成功");
}

} // namespace PostInteractions
