// The public square: posts of everybody newest first, one post with its
// pictures and all its comments, a user's posts for their personal home,
// praise (once a user) and comments, and publishing. Everything lives in the
// collection "squarePosts"; who praised a post is kept on the post and only
// answered as the caller's own "praiseStatus".
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <string>

namespace {

// Handlers that read and change the stored posts, each checking its parameters first and answering
// a bad one with a failure envelope. The reading handlers pass each post through squareRow, which
// turns the stored record into what one caller may see; the writing handlers change the stored
// items in place, so the next read shows the result. No lock is taken here: StandinServer::handle
// holds its state mutex while a handler runs and while the reply is turned into JSON. The handlers
// are reached only through the table that addSquareOperations fills.
constexpr const char* kSquarePosts = "squarePosts";
constexpr const char* kSquareShareHost = "https://www.quillmere.example";
// Both text bounds count bytes, not characters: a common Chinese character takes 3 bytes in UTF-8,
// so 2000 bytes hold 666 of them and 600 bytes hold 200.
constexpr std::size_t kSquareMaxTextBytes = 2000;
constexpr std::size_t kSquareMaxCommentBytes = 600;
constexpr int kSquareMaxPageSize = 100;

DataResultPtr squareMissing(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr squareMalformed(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

// Scans the collection for the id and gives null for an empty or unknown one. clickPraise and
// saveSquareComment write to the item returned, so it has to be the stored post and not a copy.
DataItemPtr squarePost(ApiCall& call, const std::string& id)
{
    if (id.empty())
        return nullptr;
    auto posts = call.school.collection(kSquarePosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (post && post->getString("id") == id)
            return post;
    }
    return nullptr;
}

// A post without the list gets an empty one attached before it is returned, so that what a caller
// appends ends up on the post.
DataItemArrayPtr squareEntries(DataItem& post, const char* key)
{
    auto list = post.getDataItemArray(key);
    if (!list) {
        list = DataItemArray::create();
        post.setDataItemArray(list, key);
    }
    return list;
}

// "praises" holds plain user ids, not items, hence getString by index. A post without the list
// counts as not praised, and none is created by asking.
bool squarePraisedBy(const DataItem& post, const std::string& userId)
{
    auto praisers = post.getDataItemArray("praises");
    for (std::size_t i = 0; praisers && i < praisers->size(); ++i) {
        if (praisers->getString(i) == userId)
            return true;
    }
    return false;
}

bool squareCommentedBy(const DataItem& post, const std::string& userId)
{
    auto comments = post.getDataItemArray("comments");
    return comments && comments->firstItemMatchesValue(userId, "userId") != nullptr;
}

// A list row: the post without its praisers and comments, with the caller's
// marks, the counts and what a share of it carries.
DataItemPtr squareRow(const DataItem& post, const ApiCall& call)
{
    // The removals below work on this copy, while counts and marks are read from the post itself,
    // which keeps its lists.
    auto row = post.copy();
    // call.user is set here because the operations are registered with Session access, and
    // dispatch turns away a caller without a valid session before the handler runs.
    const std::string me = call.user->getString("userId");
    auto praisers = post.getDataItemArray("praises");
    auto comments = post.getDataItemArray("comments");
    row->remove("praises");
    row->remove("comments");
    // Rows go without pictures; getSquareMsg puts them back for a single post.
    row->remove("pic");
    row->setInt(std::int32_t(praisers ? praisers->size() : 0), "praiseCount");
    row->setInt(std::int32_t(comments ? comments->size() : 0), "commentCount");
    row->setBool(squarePraisedBy(post, me), "praiseStatus");
    row->setBool(squareCommentedBy(post, me), "commentStatus");
    const std::string text = post.getString("messageContent");
    row->setString(post.getString("nickName") + "在广场的分享", "shareSubject");
    row->setString(text.empty() ? std::string("来看看我在广场分享的照片") : text, "shareContent");
    // StandinServer::handle answers this path and htmlType with a web page, looking the id up in
    // the same collection.
    row->setString(std::string(kSquareShareHost) + "/1/html?htmlType=square&id=" + post.getString("id"), "shareUrl");
    const std::string cover = post.getString("coverPicture");
    // A post without pictures has an empty cover, so its share shows the author's head image
    // instead.
    row->setString(cover.empty() ? post.getString("headImgUrl") : cover, "shareIconUrl");
    return row;
}

// Fills both numbers and returns true when they are in range. The refusal must come in null, as
// the result is read from it: pagesize 100 passes, while 0 or 101 sets the refusal and returns
// false.
bool squarePage(const ApiCall& call, int& pageNo, int& pageSize, DataResultPtr& refusal)
{
    pageNo = call.intParam("pageno", 1);
    pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1)
        refusal = squareMalformed("pageno");
    else if (pageSize < 1 || pageSize > kSquareMaxPageSize)
        refusal = squareMalformed("pagesize");
    return !refusal;
}

DataResultPtr getSquareList(ApiCall& call)
{
    for (const char* key : { "lat", "lng" }) {
        if (call.param(key).empty())
            return squareMissing(key);
    }
    int pageNo = 1;
    int pageSize = 10;
    DataResultPtr refusal;
    if (!squarePage(call, pageNo, pageSize, refusal))
        return refusal;
    auto rows = DataItemArray::create();
    auto posts = call.school.collection(kSquarePosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        if (auto post = posts->getItem(i))
            rows->addObject(squareRow(*post, call));
    }
    // The rows keep the collection's order, in which saveSquare puts a new post first.
    return ApiReply::rows(rows, pageNo, pageSize);
}

DataResultPtr getSquareMsg(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return squareMissing("id");
    auto post = squarePost(call, id);
    if (!post)
        return ApiReply::failure("该广场信息不存在或已删除");
    auto detail = squareRow(*post, call);
    auto pictures = post->getDataItemArray("pic");
    detail->setDataItemArray(pictures ? pictures->copy() : DataItemArray::create(), "pic");
    auto reply = ApiReply::detail(detail);
    auto comments = post->getDataItemArray("comments");
    for (std::size_t i = 0; comments && i < comments->size(); ++i) {
        if (auto comment = comments->getItem(i))
            reply->addItem(comment->copy());
    }
    // The comments are not paged, so the total is simply the number of items just added.
    reply->setTotalCount(reply->getItemsCount());
    return reply;
}

DataResultPtr clickPraise(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return squareMissing("id");
    auto post = squarePost(call, id);
    if (!post)
        return ApiReply::failure("该广场信息不存在或已删除");
    const std::string me = call.user->getString("userId");
    // The check and the append below run under the server's lock, so two quick requests from one
    // user cannot both pass and store the id twice.
    if (squarePraisedBy(*post, me))
        return ApiReply::failure("您已经赞过了");
    squareEntries(*post, "praises")->addObject(me);
    return ApiReply::success("点赞成功");
}

DataResultPtr saveSquareComment(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return squareMissing("id");
    // Trimmed before the checks, so blanks alone are refused as empty, and the trimmed text is
    // both measured and stored.
    const std::string content = NSStringMisc::trim(call.param("content"));
    if (content.empty())
        return ApiReply::failure("评论内容不能为空");
    if (content.size() > kSquareMaxCommentBytes)
        return squareMalformed("content");
    auto post = squarePost(call, id);
    if (!post)
        return ApiReply::failure("该广场信息不存在或已删除");
    if (auto full = refusalWhenFull(*squareEntries(*post, "comments"), "userId", call.user->getString("userId")))
        return full;
    // The author's name and head image are written into the comment itself; getSquareMsg returns
    // them without looking the user up.
    squareEntries(*post, "comments")
        ->addObject(
            DataItem::fromDictionary({ { "id", call.school.nextId() }, { "userId", call.user->getString("userId") },
                { "nickName", call.user->getString("nickName") }, { "headImgUrl", call.user->getString("headImgUrl") },
                { "content", content }, { "createDate", nowText() } }));
    return ApiReply::success("评论成功");
}

// A user's posts; the header of their personal home comes with every page.
DataResultPtr getSquareByUser(ApiCall& call)
{
    // This id names the user whose posts are wanted, who may differ from the caller; the praise
    // and comment marks in the rows are still the caller's.
    const std::string owner = call.param("id");
    if (owner.empty())
        return squareMissing("id");
    int pageNo = 1;
    int pageSize = 10;
    DataResultPtr refusal;
    if (!squarePage(call, pageNo, pageSize, refusal))
        return refusal;
    std::string nickName;
    std::string headImgUrl;
    if (auto user = call.school.userById(owner)) {
        nickName = user->getString("nickName");
        headImgUrl = user->getString("headImgUrl");
    }
    auto rows = DataItemArray::create();
    auto posts = call.school.collection(kSquarePosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (!post || post->getString("userId") != owner)
            continue;
        // Without a name from the user's record, the header is taken from the first of their posts
        // that has one. With no record and no posts, both header fields are sent empty.
        if (nickName.empty()) {
            nickName = post->getString("nickName");
            headImgUrl = post->getString("headImgUrl");
        }
        rows->addObject(squareRow(*post, call));
    }
    auto reply = ApiReply::rows(rows, pageNo, pageSize);
    reply->detailinfo()->setString(nickName, "nickName");
    reply->detailinfo()->setString(headImgUrl, "headImgUrl");
    return reply;
}

DataResultPtr saveSquare(ApiCall& call)
{
    for (const char* key : { "lat", "lng" }) {
        if (call.param(key).empty())
            return squareMissing(key);
    }
    const std::string text = call.param("messageContent");
    const std::string imgUrls = call.param("imgUrls");
    // Trimming serves only this test; the text is stored as sent. Two spaces without a picture are
    // refused, but with a picture they pass and are kept.
    if (NSStringMisc::trim(text).empty() && NSStringMisc::trim(imgUrls).empty())
        return ApiReply::failure("文字或图片,至少填一个");
    if (text.size() > kSquareMaxTextBytes)
        return squareMalformed("messageContent");
    if (auto full = refusalWhenFull(*call.school.collection(kSquarePosts), "userId", call.user->getString("userId")))
        return full;
    auto pictures = picturesFrom(imgUrls);
    // A post of text alone may have no first picture, so null is allowed for and leaves the cover
    // empty, which squareRow handles.
    auto first = pictures->getItem(0);
    auto post = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "userId", call.user->getString("userId") },
        { "nickName", call.user->getString("nickName") }, { "headImgUrl", call.user->getString("headImgUrl") },
        { "postTime", nowText() }, { "messageContent", text },
        { "coverPicture", first ? first->getString("imgUrl") : std::string() }, { "lat", call.param("lat") },
        { "lng", call.param("lng") } });
    post->setDataItemArray(pictures, "pic");
    post->setDataItemArray(DataItemArray::create(), "praises");
    post->setDataItemArray(DataItemArray::create(), "comments");
    // Inserted at index 0 because the readers walk the collection from the front and do not sort,
    // so this alone puts a new post ahead of the older ones.
    call.school.collection(kSquarePosts)->addObject(post, 0);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", post->getString("id") } }), "发布成功");
}

} // namespace

// Registering is not enough for an operation to be served: dispatch also wants a rule in
// AccessTable for its module and name, and answers as for an unknown operation when there is none.
void addSquareOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::square::getSquareList, Access::Session, getSquareList);
    table.add(ApiPath::square::getSquareMsg, Access::Session, getSquareMsg);
    table.add(ApiPath::square::clickPraise, Access::Session, clickPraise);
    table.add(ApiPath::square::saveSquareComment, Access::Session, saveSquareComment);
    table.add(ApiPath::square::getSquareByUser, Access::Session, getSquareByUser);
    table.add(ApiPath::square::saveSquare, Access::Session, saveSquare);
}
