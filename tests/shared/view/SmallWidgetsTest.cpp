// The small shared widgets: button groups, the icon-and-text toggle, the
// bubble label, the wizard step bar, the button-only alert, the pie chart and
// the compact contact list.
#include "shared/view/AlertView.h"
#include "shared/view/ButtonGroupDelegate.h"
#include "shared/view/ButtonGroupItem.h"
#include "shared/view/ButtonGroupView.h"
#include "shared/view/ContactLittleCell.h"
#include "shared/view/ContactLittleList.h"
#include "shared/view/PieView.h"
#include "shared/view/RecipeButtonView.h"
#include "shared/view/RecipeButtonViewDelegate.h"
#include "shared/view/RoundBgLabelView.h"
#include "shared/view/TopGuideView.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/image/ImageCommon.h"

#include "support/EnvironmentTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace {

namespace uit = ui::testing;

ui::Color colour(const char* text)
{
    return NSStringConversion::toColor(text);
}

class SmallWidgetsTest : public testing_support::EnvironmentTest {
protected:
    SmallWidgetsTest()
    {
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
    }

    // Places `view` on the window so taps reach it through hit testing.
    template <class T> std::shared_ptr<T> onScreen(std::shared_ptr<T> view, ui::Point origin = { 0, 100 })
    {
        auto frame = view->frame();
        view->setFrame({ origin.x, origin.y, frame.size.width, frame.size.height });
        window->addSubview(view);
        return view;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
};

// --- ButtonGroupView

class GroupTaps : public ButtonGroupDelegate {
public:
    void buttonGroupView(ButtonGroupView&, int index) override { taps.push_back(index); }
    std::vector<int> taps;
};

TEST_F(SmallWidgetsTest, ButtonGroupHasOneEqualButtonPerTitleWithSeparatorsAfterTheFirst)
{
    auto group = ButtonGroupView::create();
    EXPECT_EQ(group->frame().size, (ui::Size { ui::Screen::kWidth, 44 }));
    EXPECT_TRUE(group->topLine().isHidden()) << "no line before titles are set";

    group->setTitles({ "全部", "已读", "未读" });
    ASSERT_EQ(group->items().size(), 3u);
    EXPECT_FALSE(group->topLine().isHidden());
    EXPECT_EQ(group->subviews().back().get(), &group->topLine()) << "the line stays in front of the items";
    for (std::size_t i = 0; i < 3; ++i) {
        auto& item = *group->items()[i];
        EXPECT_EQ(item.text(), group->titles()[i]);
        EXPECT_EQ(item.tag(), int(i));
        EXPECT_DOUBLE_EQ(item.frame().x(), ui::Screen::kWidth / 3 * double(i));
        EXPECT_DOUBLE_EQ(item.frame().size.width, ui::Screen::kWidth / 3);
        EXPECT_EQ(item.separator().isHidden(), i == 0) << i;
    }
    EXPECT_EQ(group->getTitle(2), "未读");
    EXPECT_EQ(group->getTitle(3), std::nullopt);
    EXPECT_EQ(group->getTitle(-1), std::nullopt);

    group->setTitles({});
    ASSERT_EQ(group->items().size(), 1u) << "the old items are removed";
    EXPECT_EQ(group->items()[0]->text(), "标题");
    EXPECT_EQ(uit::findAll<ButtonGroupItem>(*group).size(), 1u);
}

TEST_F(SmallWidgetsTest, ButtonGroupTapTellsTheIndexAndRecoloursOnlyCurrentItems)
{
    auto taps = std::make_shared<GroupTaps>();
    auto group = onScreen(ButtonGroupView::create());
    group->setDelegate(taps);
    group->setTitles({ "一", "二" });
    group->setTextColor(colour("#FF0000"));
    EXPECT_EQ(group->items()[1]->textColor(), colour("#FF0000"));

    ASSERT_TRUE(uit::tap(*group->items()[1]));
    ASSERT_TRUE(uit::tap(*group->items()[0]));
    EXPECT_EQ(taps->taps, (std::vector<int> { 1, 0 }));
    EXPECT_TRUE(group->items()[0]->backgroundColor().isClear()) << "the pressed look goes with the touch";

    group->setTitles({ "三" });
    EXPECT_EQ(group->items()[0]->textColor(), ui::Color::black()) << "new items start black";
}

// --- RecipeButtonView

class RecipeTaps : public RecipeButtonViewDelegate {
public:
    void toTapRecipeButtonView(RecipeButtonView&) override { ++taps; }
    int taps = 0;
};

TEST_F(SmallWidgetsTest, RecipeButtonStartsAThirdOfTheScreenAndPlacesItsText)
{
    auto button = RecipeButtonView::create();
    EXPECT_EQ(button->frame(), (ui::Rect { 0, 0, ui::Screen::kWidth / 3, 25 }));
    EXPECT_TRUE(button->textLabel().isHidden());
    EXPECT_EQ(button->iconView().center(), button->bounds().center());

    button->setText("点赞");
    EXPECT_FALSE(button->textLabel().isHidden());
    EXPECT_DOUBLE_EQ(button->iconView().frame().x(), ui::Screen::kWidth / 6 - 10);
    EXPECT_DOUBLE_EQ(button->textLabel().frame().x(), button->iconView().frame().maxX() + 8);
    EXPECT_DOUBLE_EQ(button->textLabel().center().y, button->bounds().center().y);

    button->setText("");
    EXPECT_TRUE(button->textLabel().isHidden());
    EXPECT_EQ(button->iconView().center(), button->bounds().center());

    button->setFrame({ 0, 0, 225, 44 });
    button->setText("全选");
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->iconView().center().y, 22) << "a frame set later is kept";
}

TEST_F(SmallWidgetsTest, RecipeButtonLooks)
{
    auto normal = ImageCommon::common_checkbox_style_unchecked();
    auto checked = ImageCommon::common_checkbox_style_checked();
    auto button = RecipeButtonView::create();
    button->setBackgroundColor(colour("EDEBEC"));
    button->setImage(normal);
    button->setHighlightedImage(checked);
    button->setText("全选");

    EXPECT_EQ(button->iconView().image(), normal);
    EXPECT_EQ(button->textLabel().textColor(), colour("#7D7D7D"));

    button->setHighlighted(true);
    EXPECT_EQ(button->iconView().image(), checked);
    EXPECT_EQ(button->textLabel().textColor(), colour("#00D186"));
    EXPECT_EQ(button->backgroundColor(), ui::Color::white());

    button->setHighlighted(false);
    EXPECT_EQ(button->iconView().image(), normal);
    EXPECT_EQ(button->textLabel().textColor(), colour("#7D7D7D"));
    EXPECT_EQ(button->backgroundColor(), ui::Color::white()) << "the background is left as it is";
    EXPECT_DOUBLE_EQ(button->iconView().alpha(), 1);
}

TEST_F(SmallWidgetsTest, RecipeButtonTapsDimOnlyWhenEnabledAndNotHighlighted)
{
    struct Case {
        bool enabled;
        bool highlighted;
        int taps;
        double alphaWhilePressed;
    };
    const Case cases[] = {
        { true, false, 1, 0.8 },
        { true, true, 1, 1.0 },
        { false, false, 0, 0 },
    };
    for (const auto& c : cases) {
        auto taps = std::make_shared<RecipeTaps>();
        auto button = onScreen(RecipeButtonView::create());
        button->setDelegate(taps);
        button->setEnabled(c.enabled);
        button->setHighlighted(c.highlighted);

        if (c.enabled) {
            button->touchesBegan({}, {});
            EXPECT_DOUBLE_EQ(button->alpha(), c.alphaWhilePressed) << c.highlighted;
            button->touchesCancelled({}, {});
            EXPECT_DOUBLE_EQ(button->alpha(), 1) << "a cancelled touch restores the look";
        }
        uit::tap(*button);
        EXPECT_EQ(taps->taps, c.taps) << c.enabled << c.highlighted;
        EXPECT_DOUBLE_EQ(button->alpha(), 1) << "the press look ends with the touch";
        EXPECT_EQ(button->highlighted(), c.highlighted) << "the delegate decides on the toggle";
        button->removeFromSuperview();
    }
}

// --- RoundBgLabelView

TEST_F(SmallWidgetsTest, RoundBgLabelHugsItsTextOnTheChosenSide)
{
    auto bubble = RoundBgLabelView::create({ 10, 10, 200, 10 });
    bubble->setBackgroundColor(colour("#F0F0F0"));
    EXPECT_TRUE(bubble->ui::View::backgroundColor().isClear()) << "the colour goes to the bubble";
    EXPECT_EQ(bubble->backgroundColor(), colour("#F0F0F0"));

    bubble->setText("好");
    auto label = bubble->label().frame();
    auto shape = bubble->bubble().frame();
    EXPECT_DOUBLE_EQ(bubble->frame().size.height, label.maxY() + 4);
    EXPECT_DOUBLE_EQ(label.y(), 4);
    EXPECT_LT(shape.size.width, 200) << "fitted to a short text";
    EXPECT_DOUBLE_EQ(shape.maxX(), 200) << "the bubble hugs the right edge";
    EXPECT_DOUBLE_EQ(label.maxX(), 196);
    EXPECT_DOUBLE_EQ(shape.size.width, label.size.width + 8);

    bubble->setTextFloatLeft(true);
    EXPECT_DOUBLE_EQ(bubble->bubble().frame().x(), 0);
    EXPECT_DOUBLE_EQ(bubble->label().frame().x(), 4);

    bubble->setMaxNumberOfLines(2);
    bubble->setText(std::string(300, 'x'));
    EXPECT_EQ(bubble->label().numberOfLines(), 2);
    EXPECT_LE(bubble->label().frame().size.width, 192);

    auto narrow = RoundBgLabelView::create({ 0, 0, 19, 7 });
    narrow->setText("很长的一段话");
    EXPECT_EQ(narrow->frame(), (ui::Rect { 0, 0, 19, 7 })) << "too narrow to fit";
}

TEST_F(SmallWidgetsTest, RoundBgLabelHeightForText)
{
    EXPECT_EQ(RoundBgLabelView::heightForText("", 10, 200, 4), 0);
    EXPECT_EQ(RoundBgLabelView::heightForText("字", 10, 19, 4), 0);
    double one = RoundBgLabelView::heightForText("字", 10, 200, 4);
    double many = RoundBgLabelView::heightForText(std::string(30, 'w') + " " + std::string(30, 'w'), 10, 60, 4);
    EXPECT_GT(one, 8);
    EXPECT_GT(many, one) << "no line limit";
}

// --- TopGuideView

TEST_F(SmallWidgetsTest, TopGuideTakesExactlyThreeTitlesAndMarksTheStep)
{
    auto guide = TopGuideView::create();
    EXPECT_EQ(guide->frame().size, (ui::Size { ui::Screen::kWidth, 42 }));
    EXPECT_EQ(guide->bottomLine().backgroundColor(), colour("#0066CC"));

    guide->setTitleArr({ "填写", "确认" });
    guide->setTitleArr({ "一", "二", "三", "四" });
    EXPECT_EQ(guide->stepLabel(0).text(), " ") << "two or four titles change nothing";

    guide->setTitleArr({ "填写资料", "确认", "完成" });
    std::vector<const ui::Label*> order { &guide->stepLabel(0), &guide->arrowLabel(0), &guide->stepLabel(1),
        &guide->arrowLabel(1), &guide->stepLabel(2) };
    double x = 8;
    for (auto* label : order) {
        EXPECT_DOUBLE_EQ(label->frame().x(), x) << label->text();
        EXPECT_DOUBLE_EQ(label->center().y, 21);
        x = label->frame().maxX() + 8;
    }
    EXPECT_EQ(guide->arrowLabel(1).text(), ">");

    guide->setStepIndex(5);
    EXPECT_EQ(guide->stepLabel(2).textColor(), colour("#0066CC"));
    EXPECT_EQ(guide->stepLabel(0).textColor(), colour("#797979"));
    guide->setStepIndex(0);
    EXPECT_EQ(guide->stepLabel(0).textColor(), colour("#0066CC"));
    EXPECT_EQ(guide->stepLabel(2).textColor(), colour("#797979"));
}

// --- AlertView

class AlertClicks : public ui::AlertViewDelegate {
public:
    void clickedButtonAtIndex(ui::AlertView&, int index) override { clicks.push_back(index); }
    std::vector<int> clicks;
};

TEST_F(SmallWidgetsTest, ButtonOnlyAlertClosesOnATapOutsideWithoutAChoice)
{
    auto clicks = std::make_shared<AlertClicks>();
    auto menu = AlertView::create("", "", clicks, std::string("取消"), { "发布新闻", "发布活动" });
    menu->show();
    ASSERT_TRUE(menu->isVisible());

    uit::tapAt(*menu->alertWindow(), { 20, 30 });
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(clicks->clicks.empty()) << "closing from outside chooses nothing";
}

TEST_F(SmallWidgetsTest, AlertButtonsStillChooseAndTitledAlertsIgnoreOutsideTaps)
{
    auto clicks = std::make_shared<AlertClicks>();
    auto menu = AlertView::create("", "", clicks, std::string("取消"), { "发布新闻" });
    menu->show();
    ASSERT_TRUE(uit::tap(*menu->buttonAtIndex(1)));
    EXPECT_EQ(clicks->clicks, std::vector<int> { 1 });
    EXPECT_FALSE(menu->isVisible());

    auto titled = AlertView::create("提示信息", "", clicks, std::string("确定"));
    titled->show();
    uit::tapAt(*titled->alertWindow(), { 20, 30 });
    EXPECT_TRUE(titled->isVisible());
    titled->dismissWithClickedButtonIndex(0, false);
}

// --- PieView

TEST_F(SmallWidgetsTest, PieTapMovesOneSliceOutAndBack)
{
    auto pie = onScreen(PieView::initWithFrame({ 0, 0, 300, 300 }));
    EXPECT_EQ(pie->pieLayer().maxRadius(), 100);
    EXPECT_EQ(pie->pieLayer().animationDuration(), 0.6);
    EXPECT_TRUE(pie->pieLayer().showTitles());
    pie->pieLayer().addSlice({ 1, colour("#00D186"), "正常" });
    pie->pieLayer().addSlice({ 1, colour("#FF6600"), "异常" });
    auto offsets = [&] {
        std::vector<double> out;
        for (auto& slice : pie->pieLayer().slices())
            out.push_back(slice.centerOffset);
        return out;
    };
    ui::Point right { 200, 150 }; // the first slice runs clockwise from twelve o'clock
    ui::Point left { 100, 150 };

    uit::tap(*pie, ui::Point { 5, 5 });
    EXPECT_EQ(offsets(), (std::vector<double> { 0, 0 })) << "outside every slice";

    uit::tap(*pie, right);
    EXPECT_EQ(offsets(), (std::vector<double> { 20, 0 }));
    uit::tap(*pie, left);
    EXPECT_EQ(offsets(), (std::vector<double> { 0, 20 }));
    uit::tap(*pie, ui::Point { 95, 160 });
    EXPECT_EQ(offsets(), (std::vector<double> { 0, 0 })) << "a moved-out slice moves everything back";
}

// --- ContactLittleList

TEST_F(SmallWidgetsTest, ContactNamesDropTheirTitles)
{
    struct Case {
        DataItem::Entries contact;
        std::string shown;
    };
    const Case cases[] = {
        { { { "name", std::string("王老师") }, { "realName", std::string("王芳") } }, "王" },
        { { { "name", std::string("") }, { "realName", std::string("李园长") } }, "李" },
        { { { "roleName", std::string("保健老师") } }, "保健" },
        { {}, "联系人" },
        { { { "name", std::string("张明") } }, "张明" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactLittleCell::displayName(*DataItem::fromDictionary(c.contact)), c.shown);
}

TEST_F(SmallWidgetsTest, ContactListShowsRowsAndTipsWhenThereIsNoNumber)
{
    auto list = onScreen(ContactLittleList::initWithFrame({ 0, 0, ui::Screen::kWidth, 200 }));
    EXPECT_FALSE(list->bounces());
    auto items = DataItemArray::create();
    items->addObject(DataItem::fromDictionary({ { "name", std::string("王老师") }, { "userId", std::string("7") } }));
    items->addObject(
        DataItem::fromDictionary({ { "realName", std::string("李四") }, { "phone", std::string("138") } }));
    list->setupItems(items);
    list->layoutIfNeeded();

    auto cells = uit::findAll<ContactLittleCell>(*list);
    ASSERT_EQ(cells.size(), 2u);
    auto first = cells[0]->indexPath().row == 0 ? cells[0] : cells[1];
    EXPECT_EQ(first->nameLabel().text(), "王");
    EXPECT_DOUBLE_EQ(first->frame().size.height, 36);
    auto phone = first->phoneIcon()->frame();
    EXPECT_DOUBLE_EQ(phone.maxX(), first->contentView().bounds().size.width - 12);
    EXPECT_DOUBLE_EQ(first->messageIcon()->frame().maxX(), phone.x() - 16);

    ASSERT_TRUE(uit::tap(*first->phoneIcon()));
    EXPECT_EQ(testing_support::shownTip(), "没有电话号码");
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);

    auto second = cells[0] == first ? cells[1] : cells[0];
    ASSERT_TRUE(uit::tap(*second->phoneIcon()));
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_NE(confirm, nullptr) << "a number is confirmed before it is dialled";
    EXPECT_EQ(confirm->message(), "您要拨打电话吗？\n138");
    confirm->clickedButtonAtIndex(1);

    list->setupItems(DataItemArray::create());
    EXPECT_TRUE(uit::findAll<ContactLittleCell>(*list, [](ContactLittleCell& c) { return uit::isVisible(c); }).empty());
}

// --- A picture of them all

TEST_F(SmallWidgetsTest, GalleryPicture)
{
    uit::useQtText();
    auto screen = ui::View::create(ui::Screen::bounds());
    screen->setBackgroundColor(colour("#efeff4"));
    window->addSubview(screen);

    auto guide = TopGuideView::create();
    guide->setFrame({ 0, 20, ui::Screen::kWidth, 42 });
    guide->setTitleArr({ "填写资料", "上传照片", "提交审核" });
    guide->setStepIndex(1);
    screen->addSubview(guide);

    auto group = ButtonGroupView::create();
    group->setFrame({ 0, 70, ui::Screen::kWidth, 44 });
    group->setBackgroundColor(ui::Color::white());
    group->setTitles({ "全部", "未读", "已读" });
    screen->addSubview(group);

    const struct {
        const char* text;
        ui::ImagePtr icon;
        bool highlighted;
    } buttons[] = {
        { "点赞", ImageClassGroup::classring_zan_icon(), true },
        { "评论", ImageClassGroup::classring_news_comment_like_icon(), false },
        { "分享", ImageClassGroup::classring_news_share_icon(), false },
    };
    for (std::size_t i = 0; i < 3; ++i) {
        auto button = RecipeButtonView::create();
        button->setFrame({ ui::Screen::kWidth / 3 * double(i), 124, ui::Screen::kWidth / 3, 25 });
        button->setBackgroundColor(colour("#F6F6F6"));
        button->setImage(buttons[i].icon);
        button->setHighlightedImage(buttons[i].icon);
        button->setText(buttons[i].text);
        button->setHighlighted(buttons[i].highlighted);
        screen->addSubview(button);
    }

    auto right = RoundBgLabelView::create({ 60, 160, 300, 10 });
    right->setBackgroundColor(colour("#C9F2E1"));
    right->setText("王老师：今天孩子们在户外认识了秋天的树叶，回家可以和孩子一起做一张树叶贴画。");
    screen->addSubview(right);
    auto left = RoundBgLabelView::create({ 15, 220, 300, 10 });
    left->setTextFloatLeft(true);
    left->setBackgroundColor(ui::Color::white());
    left->setText("收到，谢谢老师！");
    screen->addSubview(left);

    auto pie = PieView::initWithFrame({ 60, 250, 255, 230 });
    pie->pieLayer().addSlice({ 24, colour("#00D186"), "正常" });
    pie->pieLayer().addSlice({ 4, colour("#FFB400"), "观察" });
    pie->pieLayer().addSlice({ 2, colour("#FF5A5A"), "劝返" });
    screen->addSubview(pie);
    uit::tap(*pie, ui::Point { 200, 130 });

    auto contacts = ContactLittleList::initWithFrame({ 0, 490, ui::Screen::kWidth, 110 });
    contacts->setBackgroundColor(ui::Color::white());
    auto items = DataItemArray::create();
    items->addObject(
        DataItem::fromDictionary({ { "name", std::string("陈老师") }, { "phone", std::string("13800000002") } }));
    items->addObject(DataItem::fromDictionary({ { "realName", std::string("李园长") } }));
    items->addObject(DataItem::fromDictionary({ { "roleName", std::string("保健老师") } }));
    contacts->setupItems(items);
    screen->addSubview(contacts);

    EXPECT_FALSE(uit::renderPng(*screen, "small_widgets").empty());
    EXPECT_TRUE(uit::matchesGolden(uit::outline(*screen), "small_widgets"));
    // The pie's slices, both bubbles and the contact names are drawn.
    auto shot = uit::snapshot(*screen);
    ASSERT_TRUE(shot);
    auto background = shot->colorAt(1, 1);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>> { pie, right, left, contacts }) {
        auto area = view->convertRectTo(view->bounds(), screen.get());
        EXPECT_GT(uit::inkIn(*shot, area, view == contacts ? ui::Color::white() : background), 300)
            << view->className();
    }
}

} // namespace
