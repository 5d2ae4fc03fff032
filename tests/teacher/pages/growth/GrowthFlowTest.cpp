// The growth record end to end against the stand-in: the class teacher opens
// a child's growth timeline, writes a record with two pictures from the album,
// and the timeline heads with it; the stand-in keeps it for that child.

#include "shared/datamodel/FormData.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/form/cell/FormMultiImageCell.h"
#include "shared/form/view/ImageAddGridView.h"
#include "shared/pages/growth/LogPublishViewController.h"
#include "shared/pages/growth/LogViewController.h"
#include "shared/pages/media/MediaTestSupport.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/form/view/FormView.h"
#include "standin/StandinServer.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"

#include <algorithm>

namespace {

using namespace testing_support::demo;

class GrowthFlowTest : public testing_support::PageTest {
protected:
    static std::size_t rowsOf(ListView& list)
    {
        auto section = list.dataOfSection(0);
        return section ? section->listData()->getItemsCount() : 0;
    }
};

TEST_F(GrowthFlowTest, ATeacherWritesAChildsRecordWithTwoPicturesAndTheTimelineHeadsWithIt)
{
    useStandin();
    signIn(kTeacherWangPhone);
    // The child chosen: 李小雨's timeline (the growth log's selector hands its
    // pick to the same opener).
    auto timeline = openWith([] { return LogViewController::openLogViewController(shownPage(), "5001"); });
    ASSERT_TRUE(timeline);
    ASSERT_TRUE(waitFor([&] { return timeline->listViewAt(0) && rowsOf(*timeline->listViewAt(0)) > 0; }));
    const std::size_t before = rowsOf(*timeline->listViewAt(0));

    // The child's own timeline opens the form with that child chosen.
    timeline->onPublished();
    settle();
    advance(kAnimationSeconds);
    auto form = front<LogPublishViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->studentId(), "5001");
    form->formData()->setString(std::string("今天自己系好了鞋带，还教会了同桌"), "messageContent");

    std::shared_ptr<FormMultiImageCell> photos;
    form->formView()->layoutIfNeeded();
    for (const auto& cell : form->formView()->visibleCells())
        if (auto found = std::dynamic_pointer_cast<FormMultiImageCell>(cell))
            photos = found;
    ASSERT_TRUE(photos);
    auto picked = DataItemArray::create();
    picked->addObject(MediaItem::withPicture(media_testing::scene(640, 480, 3)));
    picked->addObject(MediaItem::withPicture(media_testing::scene(480, 640, 4)));
    photos->gridView()->precessMultiImage(picked);
    ASSERT_TRUE(waitFor([&] {
        const std::string urls = form->formData()->getFormValue("imgUrls");
        return std::count(urls.begin(), urls.end(), ',') == 1;
    }));

    form->onPublished();
    ASSERT_TRUE(waitFor([&] { return front<LogViewController>() == timeline; })) << testing_support::shownTip();
    auto list = timeline->listViewAt(0);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*list) == before + 1; }));
    auto top = list->dataOfIndexPath({ 0, 0 });
    EXPECT_EQ(top->getString("messageContent"), "今天自己系好了鞋带，还教会了同桌");
    auto pictures = top->getDataItemArray("pic");
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->size(), 2u);

    // The stand-in keeps the record for that child only, with both pictures.
    auto kept = standin().recordsForTesting("growth");
    auto mine = std::find_if(kept.begin(), kept.end(),
        [](const DataItemPtr& r) { return r->getString("messageContent") == "今天自己系好了鞋带，还教会了同桌"; });
    ASSERT_NE(mine, kept.end());
    EXPECT_EQ((*mine)->getString("studentId"), "5001");
    navigation()->popViewController(false);
    settle();
}

} // namespace
