#include "teacher/pages/classgroup/MessageImageView.h"

#include "kit/category/UIScreen+ScreenSize.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/ui/ImageView.h"
#include "support/PageTest.h"

#include <cmath>

namespace {

DataItemArrayPtr circlePictures(int count)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(
            DataItem::fromDictionary({ { "imgUrl", "http://127.0.0.1:1/c" + std::to_string(i) + ".jpg" } }));
    return list;
}

class MessageImageViewTest : public testing_support::PageTest { };

TEST_F(MessageImageViewTest, TilesFillTheTextColumnAndOnePictureKeepsTheBaseSize)
{
    const double side = std::ceil((UIScreenScreenSize::screenWidth() - 100) / 3);
    ASSERT_EQ(UIScreenScreenSize::screenWidth(), 375) << "the phone window of the tests";
    ASSERT_EQ(side, 92);
    struct Case {
        int count;
        double height;
        double width;
    };
    for (auto c : { Case { 1, 150, 150 }, Case { 2, side, 2 * side + 5 }, Case { 3, side, 3 * side + 10 },
             Case { 4, 2 * side + 5, 2 * side + 5 }, Case { 5, 2 * side + 5, 3 * side + 10 },
             Case { 9, 3 * side + 10, 3 * side + 10 }, Case { 11, 3 * side + 10, 3 * side + 10 } }) {
        auto list = circlePictures(c.count);
        EXPECT_DOUBLE_EQ(MessageImageView::calcHeight(list), c.height) << c.count;
        auto grid = MessageImageView::create();
        grid->setFrame({ 68.5, 40, 0, 0 });
        grid->setItems(list);
        EXPECT_DOUBLE_EQ(grid->frame().height(), c.height) << c.count;
        EXPECT_DOUBLE_EQ(grid->frame().width(), c.width) << c.count;
        if (c.count > 1)
            EXPECT_EQ(grid->imageViews()[1]->frame(), (ui::Rect { side + 5, 0, side, side })) << c.count;
    }
    EXPECT_DOUBLE_EQ(MessageImageView::calcHeight(nullptr), 0);
    EXPECT_DOUBLE_EQ(MessageImageView::calcHeight(DataItemArray::create()), 0);
}

TEST_F(MessageImageViewTest, AnEmptyListHidesTheGrid)
{
    auto grid = MessageImageView::create();
    grid->setItems(circlePictures(4));
    EXPECT_FALSE(grid->isHidden());
    grid->setItems(circlePictures(0));
    EXPECT_TRUE(grid->isHidden());
    EXPECT_DOUBLE_EQ(grid->frame().height(), 0);
}

} // namespace
