// The parts every school feed post is drawn with: the picture grid and the
// share, praise and comment bar.
#include "shared/util/ShareView.h"
#include "shared/view/RecipeButtonView.h"
#include "shared/view/RecipeGridCell.h"
#include "shared/view/RecipeGridView.h"
#include "shared/view/ShareNiceCommentButtonView.h"
#include "shared/view/ShareNiceCommentButtonViewDelegate.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiPaths.h"
#include "shared/image/ImageCommon.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "shared/util/LoginGate.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

namespace uit = ui::testing;

// Makes `count` picture records whose addresses point at port 1 of the loopback host, so the tests
// need no picture server. With `firstEmpty`, record 0 gets an empty address: a count of 3 gives an
// empty one, then f1 and f2.
DataItemArrayPtr feedPictures(int count, bool firstEmpty = false)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i) {
        const std::string url = firstEmpty && i == 0 ? "" : "http://127.0.0.1:1/f" + std::to_string(i) + ".png";
        list->addObject(DataItem::fromDictionary({ { "imgUrl", url } }));
    }
    return list;
}

// A post that nobody has praised or commented on. The counts are strings and the two status marks
// are booleans, the forms in which the tests read them back. Entries in `extra` are set last and
// so replace a default with the same key.
DataItemPtr feedPost(std::vector<std::pair<std::string, DataValue>> extra = {})
{
    auto item = DataItem::fromDictionary({ { "id", "6001" }, { "praiseCount", "0" }, { "commentCount", "0" },
        { "praiseStatus", false }, { "commentStatus", false } });
    for (auto& entry : extra)
        item->setObject(entry.second, entry.first);
    return item;
}

class FeedHostPage : public BaseViewController { };

// Stands in for the bar's owner. It keeps the record pointers themselves, so a test can check that
// it was handed the very same object. This also keeps those records alive until `praised` is
// cleared.
class RecordingBarOwner : public ShareNiceCommentButtonViewDelegate {
public:
    void finishAddNiceWithDataItem(const DataItemPtr& item) override { praised.push_back(item); }
    void finishAddComment() override { ++comments; }
    std::vector<DataItemPtr> praised;
    int comments = 0;
};

class FeedPostPartsTest : public testing_support::PageTest {
protected:
    std::shared_ptr<FeedHostPage> host() { return open<FeedHostPage>(true); }

    // A bar on a page, owned by a recording owner, showing `post`.
    std::shared_ptr<ShareNiceCommentButtonView> barFor(const DataItemPtr& post)
    {
        auto page = host();
        auto bar = ShareNiceCommentButtonView::create({ 0, 0, 375, 0 });
        // Moves the bar down the page but keeps the size it chose for itself, as create() was
        // given a height of 0.
        bar->setFrame({ 0, 100, bar->frame().width(), bar->frame().height() });
        page->view()->addSubview(bar);
        bar->setDelegate(owner);
        // This number is sent as the "type" field of the praise request, where a test below
        // expects "3".
        bar->setType(3);
        bar->setDetail(post);
        return bar;
    }
    // One owner for the whole test: if a test makes several bars, their calls all collect here.
    std::shared_ptr<RecordingBarOwner> owner = std::make_shared<RecordingBarOwner>();
};

// Sizes follow from tiles of 91 with a gap of 5 before, between and after them, at most three in a
// row. Four pictures give a width of 3 * 91 + 4 * 5 = 293 and two rows, 2 * 91 + 3 * 5 = 197 high.
// Ten need four rows, 4 * 91 + 5 * 5 = 389.
TEST_F(FeedPostPartsTest, GridSizesFollowThePictureCount)
{
    const double s = RecipeGridView::cellSide();
    EXPECT_EQ(s, 91);
    EXPECT_EQ(RecipeGridView::columns(), 3);
    struct Case {
        int count;
        double width;
        double height;
    };
    for (auto c : { Case { 1, s + 10, s + 10 }, Case { 2, 2 * s + 15, s + 10 }, Case { 3, 3 * s + 20, s + 10 },
             Case { 4, 3 * s + 20, 2 * s + 15 }, Case { 9, 3 * s + 20, 3 * s + 20 },
             Case { 10, 3 * s + 20, 4 * s + 25 } }) {
        auto grid = RecipeGridView::create();
        // The width of 300 is replaced by setupData, while the origin and the height of 0 have to
        // survive it. The owner is expected to set the height itself from heightForData.
        grid->setFrame({ 20, 30, 300, 0 });
        auto list = feedPictures(c.count);
        EXPECT_DOUBLE_EQ(RecipeGridView::heightForData(list), c.height) << c.count;
        grid->setupData(list);
        EXPECT_DOUBLE_EQ(grid->frame().width(), c.width) << c.count;
        EXPECT_DOUBLE_EQ(grid->frame().height(), 0) << "the height stays the owner's";
        EXPECT_EQ(grid->frame().origin, (ui::Point { 20, 30 }));
        EXPECT_EQ(grid->items()->getItem(0), list->getItem(0)) << "the records are the owner's, not copies";
    }
    // A missing list counts as an empty one: no rows, which leaves the single gap of 5.
    EXPECT_DOUBLE_EQ(RecipeGridView::heightForData(nullptr), 5);
    EXPECT_DOUBLE_EQ(RecipeGridView::heightForData(DataItemArray::create()), 5);
}

TEST_F(FeedPostPartsTest, GridIgnoresAnEmptyListAndLaysTilesFromTheLeft)
{
    auto page = host();
    auto grid = RecipeGridView::create();
    auto list = feedPictures(5, true);
    // Only the height is given, because setupData works out the width: 293 for five pictures,
    // since the first row is full.
    grid->setFrame({ 0, 80, 0, RecipeGridView::heightForData(list) });
    page->view()->addSubview(grid);
    grid->setupData(list);
    const double width = grid->frame().width();
    grid->setupData(DataItemArray::create());
    grid->setupData(nullptr);
    EXPECT_EQ(grid->gridData()->getItemsCount(), 5u) << "an empty list leaves the pictures";
    EXPECT_DOUBLE_EQ(grid->frame().width(), width);

    // The tiles have to be laid out before they can be found and measured.
    advance(0.3);
    grid->layoutIfNeeded();
    auto cells = uit::findAll<RecipeGridCell>(*grid);
    ASSERT_EQ(cells.size(), 5u);
    const double s = RecipeGridView::cellSide();
    std::vector<ui::Point> origins;
    for (auto& cell : cells)
        origins.push_back(cell->frame().origin);
    // Puts the tiles in reading order, by row and then from left to right, so the check doesn't
    // depend on the order in which the view tree yields them.
    std::sort(origins.begin(), origins.end(), [](auto a, auto b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // The division by 3 is done on integers and gives the row. For i = 4 the column is 1 and the
    // row is 1, so the tile starts at 5 + 96 = 101 both ways.
    for (std::size_t i = 0; i < origins.size(); ++i)
        EXPECT_EQ(origins[i], (ui::Point { 5 + double(i % 3) * (s + 5), 5 + double(i / 3) * (s + 5) })) << i;
    bool placeholderShown = false;
    for (auto& cell : cells)
        placeholderShown |= cell->recipeImg()->image() == ImageCommon::placeholder_square();
    EXPECT_TRUE(placeholderShown) << "a picture without an address shows the square placeholder";
}

TEST_F(FeedPostPartsTest, TappingATileOpensAllThePicturesAtThatOne)
{
    auto page = host();
    auto grid = RecipeGridView::create();
    auto list = feedPictures(5);
    grid->setFrame({ 0, 80, 0, RecipeGridView::heightForData(list) });
    page->view()->addSubview(grid);
    grid->setupData(list);
    advance(0.3);
    grid->layoutIfNeeded();
    // 5 + 91 + 5 passes the gap, the first tile and the next gap, and 20 more lands inside the
    // tile in column 1 of row 1. That is picture 1 * 3 + 1 = 4. The point is converted because the
    // tap is made in window coordinates.
    auto tile = uit::tapAt(*window(), grid->convertPointTo({ 5 + 91 + 5 + 20, 5 + 91 + 5 + 20 }, window().get()));
    ASSERT_TRUE(tile);
    settle();
    advance(kAnimationSeconds);
    // The viewer comes up inside a navigation controller of its own, so it has to be unwrapped in
    // two steps. Either cast gives null if something else was presented.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation()->presentedViewController());
    ASSERT_TRUE(presented);
    auto viewer = std::dynamic_pointer_cast<BigPhotoViewController>(presented->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentImageIndex(), 4) << "the second row's middle tile";
}

// Goes through the bar's states in turn: no post, an untouched post, a praised and commented one,
// and a record without counts. One bar is reused for all of them, so marks and texts left from the
// post before would show up.
TEST_F(FeedPostPartsTest, BarShowsCountsAndMarks)
{
    auto post = feedPost();
    auto bar = ShareNiceCommentButtonView::create({ 0, 0, 375, 0 });
    EXPECT_EQ(bar->frame(), (ui::Rect { 0, 0, 375, 31 }));
    EXPECT_FALSE(bar->addnice()->isUserInteractionEnabled()) << "no touches before a post is set";
    EXPECT_FALSE(bar->addcomment()->isUserInteractionEnabled());
    EXPECT_TRUE(bar->addshare()->isUserInteractionEnabled());

    bar->setDetail(post);
    // The two buttons treat zero differently: praise shows a word instead of the number, comment
    // shows "0".
    EXPECT_EQ(bar->addnice()->text(), "赞");
    EXPECT_EQ(bar->addcomment()->text(), "0");
    EXPECT_TRUE(bar->addnice()->isUserInteractionEnabled());
    EXPECT_TRUE(bar->addcomment()->isUserInteractionEnabled());

    bar->setDetail(feedPost(
        { { "praiseCount", "12" }, { "commentCount", "3" }, { "praiseStatus", true }, { "commentStatus", true } }));
    EXPECT_EQ(bar->addnice()->text(), "12");
    EXPECT_EQ(bar->addcomment()->text(), "3");
    EXPECT_TRUE(bar->addnice()->highlighted());
    EXPECT_FALSE(bar->addnice()->isUserInteractionEnabled()) << "a praised post takes no second praise";
    EXPECT_TRUE(bar->addcomment()->highlighted());
    EXPECT_TRUE(bar->addcomment()->isUserInteractionEnabled());

    // Here the counts are absent, not zero. For the comment button that means no text at all,
    // where a count of "0" was shown above.
    auto missing = DataItem::fromDictionary({ { "id", "1" } });
    bar->setDetail(missing);
    EXPECT_TRUE(bar->addcomment()->text().empty());
    EXPECT_TRUE(bar->addcomment()->textLabel().isHidden()) << "a missing count shows the picture alone";
}

// Follows one praise from the tap to the updated record: the request goes out, the reply comes in,
// and then the mark is set and the count goes from "4" to "5" in the record that the owner also
// holds.
TEST_F(FeedPostPartsTest, PraiseWritesBackIntoTheSharedRecordOnce)
{
    signIn();
    auto post = feedPost({ { "praiseCount", "4" } });
    auto bar = barFor(post);

    ASSERT_TRUE(uit::tap(*bar->addnice()));
    // No reply has been scripted, so the request is still open at this point and the button can be
    // looked at between tap and answer.
    EXPECT_TRUE(bar->addnice()->isUserInteractionEnabled()) << "the praise is not tracked until the reply";
    auto sent = service().sent(ApiPath::praise::addPraise);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testing_support::ScriptedService::field(sent[0], "relatedId"), "6001");
    EXPECT_EQ(testing_support::ScriptedService::field(sent[0], "type"), "3");

    ASSERT_TRUE(service().answerLatest(ApiPath::praise::addPraise, DataResult::fromJSONString(R"({"result":true})")));
    settle();
    ASSERT_EQ(owner->praised.size(), 1u);
    EXPECT_EQ(owner->praised[0], post) << "the owner gets the very record";
    EXPECT_TRUE(post->getBool("praiseStatus"));
    EXPECT_EQ(post->getString("praiseCount"), "5");
    // Sets the same record again, as an owner would when it redraws the post. The bar now reads
    // the changed mark and stops taking praise.
    bar->setDetail(post);
    EXPECT_TRUE(bar->addnice()->highlighted());
    EXPECT_FALSE(bar->addnice()->isUserInteractionEnabled());
}

TEST_F(FeedPostPartsTest, AFailedPraiseChangesNothingAndSaysNothing)
{
    signIn();
    auto post = feedPost({ { "praiseCount", "4" } });
    auto bar = barFor(post);
    // Scripted before the tap, so settle() below delivers the refusal. It carries a message on
    // purpose, to show that the bar does not pass it on as a tip.
    service().reply(ApiPath::praise::addPraise, R"({"result":false,"message":"您已经赞过了"})");
    ASSERT_TRUE(uit::tap(*bar->addnice()));
    settle();
    EXPECT_TRUE(owner->praised.empty());
    EXPECT_FALSE(post->getBool("praiseStatus"));
    EXPECT_EQ(post->getString("praiseCount"), "4");
    EXPECT_TRUE(testing_support::shownTip().empty()) << "a refused praise is silent";
    EXPECT_TRUE(bar->addnice()->isUserInteractionEnabled()) << "the user may try again";
}

// The gate is asked for a praise and its refusal stops the request before it is sent. A comment
// goes straight to the owner, which has to ask for a login itself if it needs one.
TEST_F(FeedPostPartsTest, WithoutLoginPraiseAsksToSignInButCommentStillReachesTheOwner)
{
    int gateAsked = 0;
    // Counts the questions and answers false, which stands for a user who is not signed in.
    LoginGate::install([&gateAsked](const std::shared_ptr<ui::ViewController>&) {
        ++gateAsked;
        return false;
    });
    auto post = feedPost();
    auto bar = barFor(post);
    ASSERT_TRUE(uit::tap(*bar->addnice()));
    EXPECT_EQ(gateAsked, 1);
    EXPECT_TRUE(service().sent(ApiPath::praise::addPraise).empty());
    EXPECT_TRUE(bar->addnice()->isUserInteractionEnabled());

    ASSERT_TRUE(uit::tap(*bar->addcomment()));
    EXPECT_EQ(owner->comments, 1);
    EXPECT_EQ(gateAsked, 1) << "the comment button has no gate of its own";
}

// The reply must land on the post that was praised, even if the bar shows another one by then. The
// four cases combine an accepted or refused praise with a bar that stayed or moved on.
TEST_F(FeedPostPartsTest, APraiseReachesThePostTheBarWasGivenThoughNothingElseHoldsIt)
{
    signIn();
    struct Case {
        const char* name;
        const char* reply;
        bool movesOn; // the bar shows another post before the reply
        bool praised;
    };
    const Case cases[] = {
        { "praised", R"({"result":true})", false, true },
        { "refused", R"({"result":false,"message":"稍后再试"})", false, false },
        { "praised after the bar moved on", R"({"result":true})", true, true },
        { "refused after the bar moved on", R"({"result":false,"message":"稍后再试"})", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the record of the case before, so that the size of 1 expected below counts this
        // case alone.
        owner->praised.clear();
        // The post is passed as a temporary and watched through a weak pointer, so the test itself
        // does not keep it alive. What does is the bar and, while the praise is open, the
        // request's callback.
        auto bar = barFor(feedPost({ { "id", "6101" }, { "praiseCount", "4" } }));
        std::weak_ptr<DataItem> post = bar->detail();
        ASSERT_TRUE(uit::tap(*bar->addnice()));
        ASSERT_EQ(
            testing_support::ScriptedService::field(service().sent(ApiPath::praise::addPraise).back(), "relatedId"),
            "6101");
        if (c.movesOn) {
            // The new post is unpraised, so its button has to be live although the praise for the
            // first post has not been answered yet.
            bar->setDetail(feedPost({ { "id", "6102" } }));
            EXPECT_TRUE(bar->addnice()->isUserInteractionEnabled()) << "another post takes its own praise";
        }
        ASSERT_TRUE(service().answerLatest(ApiPath::praise::addPraise, DataResult::fromJSONString(c.reply)));
        settle();

        if (c.praised) {
            // The count is that of post 6101, 4 + 1 = 5, and not of 6102, which started at 0 and
            // must stay unpraised.
            ASSERT_EQ(owner->praised.size(), 1u);
            EXPECT_EQ(owner->praised[0]->getString("id"), "6101");
            EXPECT_TRUE(owner->praised[0]->getBool("praiseStatus"));
            EXPECT_EQ(owner->praised[0]->getString("praiseCount"), "5");
        } else {
            EXPECT_TRUE(owner->praised.empty());
        }
        if (c.movesOn) {
            EXPECT_EQ(bar->detail()->getString("id"), "6102");
            EXPECT_FALSE(bar->detail()->getBool("praiseStatus"));
            EXPECT_TRUE(bar->addnice()->isUserInteractionEnabled());
            // Both other holders have to let go before the weak pointer is checked: the owner's
            // list holds the record, and so do the callbacks kept by the service double. Without
            // these two steps the post would still be alive and would say nothing about the bar.
            owner->praised.clear();
            service().clear(); // the double keeps the requests it saw, callbacks and all
            EXPECT_TRUE(post.expired()) << "the bar lets go of a post it no longer shows";
        } else {
            // The bar still shows the post here, so it is alive and can be read directly. After a
            // refusal it must be unchanged, with the count still "4".
            auto shown = post.lock();
            ASSERT_TRUE(shown) << "the bar holds the post it shows";
            EXPECT_EQ(shown->getBool("praiseStatus"), c.praised);
            EXPECT_EQ(shown->getString("praiseCount"), c.praised ? "5" : "4");
        }
        advance(2);
    }
}

// The sheet's channels don't depend on the record: no share keys, a subject alone, or an address
// with content give the same three entries. The task entry is not among them.
TEST_F(FeedPostPartsTest, ShareOffersEveryChannelWhateverTheRecordCarries)
{
    // A record with no share keys still gets the sheet: WeChat links to the product's web
    // home and QQ zone gets no address.
    const std::vector<std::vector<std::pair<std::string, DataValue>>> records = {
        {},
        { { "shareSubject", "广场" } },
        { { "shareUrl", "https://www.quillmere.example/1/html?htmlType=square&id=6001" }, { "shareContent", "分享" } },
    };
    // One bar serves all the records; setDetail swaps the post that its share button uses.
    auto bar = barFor(feedPost());
    for (const auto& keys : records) {
        bar->setDetail(feedPost(keys));
        ASSERT_TRUE(uit::tap(*bar->addshare()));
        advance(kAnimationSeconds);
        auto sheet = uit::find<ShareView>(*window());
        ASSERT_TRUE(sheet);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < sheet->entries()->getItemsCount(); ++i)
            shown.push_back(sheet->entries()->getItem(i)->getString("cellTitle"));
        EXPECT_EQ(shown, (std::vector<std::string> { "微信", "微信朋友圈", "QQ空间" }));
        // The sheet must be closed and gone before the next round, since a share is refused while
        // another sheet is open.
        sheet->close();
        advance(kAnimationSeconds);
    }
}

} // namespace
