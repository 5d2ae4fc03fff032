#include "StudentNewsDetailHeadView.h"

#include "StudentNewsDetailGridCell.h"
#include "StudentNewsListHeadView.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/WeakSelf.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/view/LaceView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace student_news_head {

constexpr double kLaceHeight = 15;
constexpr double kPraiser = 30;
constexpr double kPraiserGap = 5;

} // namespace student_news_head

using namespace student_news_head;

std::shared_ptr<StudentNewsDetailHeadView> StudentNewsDetailHeadView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<StudentNewsDetailHeadView>(frame);
    view->setUp();
    return view;
}

StudentNewsDetailHeadView::StudentNewsDetailHeadView(const ui::Rect& frame)
    : ui::View(frame)
    , detail_(DataItem::create())
    , nicePic_(DataItemArray::create())
{
}

double StudentNewsDetailHeadView::heightOfString(const std::string& text)
{
    return std::min(10000.0, double(NSStringMisc::sizeWithFontSize(text, 14, ui::Screen::kWidth - 24).height));
}

double StudentNewsDetailHeadView::heightOfGridViewWithNumber(std::size_t n)
{
    if (n == 0)
        return 0;
    const auto perRow = std::max<std::size_t>(1, std::size_t((ui::Screen::kWidth - 46) / (kPraiser + kPraiserGap)));
    return double((n - 1) / perRow) * (kPraiser + kPraiserGap) + kPraiser;
}

double StudentNewsDetailHeadView::heightOfHeadViewWithNiceNumber(std::size_t n, const std::string& content)
{
    const double base = heightOfString(content) + (ui::Screen::kWidth - 24) + 105 + heightOfGridViewWithNumber(n);
    return n == 0 ? base : base + 35;
}

void StudentNewsDetailHeadView::setUp()
{
    setBackgroundColor(ui::Color::white());
    const double w = bounds().size.width;
    const double sw = ui::Screen::kWidth;

    title_ = ui::Label::create({ 12, 15, w - 24, 20 });
    title_->setFont(ui::Font::boldSystemFont(16));
    title_->setTextColor(ui::Color::hex(0x333333));
    addSubview(title_);

    subTitle_ = ui::Label::create({ 12, 45, w - 24, 15 });
    subTitle_->setFont(ui::Font::systemFont(12));
    subTitle_->setTextColor(ui::Color::hex(0x999999));
    addSubview(subTitle_);

    picView_ = StudentNewsListHeadView::initWithFrame({ 12, 70, sw - 24, sw - 24 });
    picView_->setHiddenBottom(true);
    picView_->setHidden(true);
    addSubview(picView_);

    content_ = ui::Label::create({ 12, 0, sw - 24, 0 });
    content_->setNumberOfLines(0);
    content_->setFont(ui::Font::systemFont(14));
    content_->setTextColor(ui::Color::hex(0x333333));
    addSubview(content_);

    lace1_ = LaceView::initWithFrame({ 0, 0, sw, kLaceHeight });
    lace1_->setHidden(true);
    addSubview(lace1_);

    niceIcon_ = ui::ImageView::create({ 12, 0, 11, 9 });
    niceIcon_->setImage(ImageClassGroup::classring_news_comment_like_icon());
    niceIcon_->setHidden(true);
    addSubview(niceIcon_);

    addNiceGridView_ = ui::CollectionView::create({ 33, 0, w - 46, 0 });
    auto layout = addNiceGridView_->flowLayout();
    layout.itemSize = StudentNewsDetailGridCell::sizeOfCell();
    layout.minimumInteritemSpacing = kPraiserGap;
    layout.minimumLineSpacing = kPraiserGap;
    layout.sectionInset = {};
    addNiceGridView_->setFlowLayout(layout);
    addNiceGridView_->setBackgroundColor(ui::Color::white());
    addNiceGridView_->setScrollEnabled(false);
    addNiceGridView_->setBounces(false);
    auto self = os::sharedSelf(this);
    addNiceGridView_->setDataSource(self);
    addNiceGridView_->setCollectionDelegate(self);
    addNiceGridView_->registerCell(
        StudentNewsDetailGridCell::kReuseIdentifier, [] { return std::make_shared<StudentNewsDetailGridCell>(); });
    addNiceGridView_->setHidden(true);
    addSubview(addNiceGridView_);

    lace2_ = LaceView::initWithFrame({ 0, 0, sw, kLaceHeight });
    lace2_->setHidden(true);
    addSubview(lace2_);
}

void StudentNewsDetailHeadView::setDetail(const DataItemPtr& detail)
{
    if (!detail)
        return;
    detail_ = detail;
    title_->setText(detail->getString("title"));
    subTitle_->setText(detail->getString("nickName") + "    " + detail->getString("createDateStr") + "    浏览"
        + std::to_string(detail->getInt("visitCount")));
    content_->setText(detail->getString("messageContent"));
    auto pictures = detail->getDataItemArray("pic");
    picView_->setDataItemArr(pictures ? pictures : DataItemArray::create());
    picView_->setHidden(false);
    lace1_->setHidden(false);
    nicePic_ = DataItemArray::create();
    if (auto praises = detail->getDataItemArray("praises"))
        nicePic_->append(*praises);
    addNiceGridView_->reloadData();
    layoutForDetail();
}

void StudentNewsDetailHeadView::layoutForDetail()
{
    auto setTop = [](ui::View& view, double top) {
        auto f = view.frame();
        f.origin.y = top;
        view.setFrame(f);
    };
    setTop(*picView_, subTitle_->frame().origin.y + subTitle_->frame().size.height + 10);
    auto text = content_->frame();
    text.origin.y = picView_->frame().origin.y + picView_->frame().size.height + 10;
    text.size.height = heightOfString(content_->text());
    content_->setFrame(text);
    setTop(*lace1_, text.origin.y + text.size.height + 10);
    layoutPraisers(lace1_->frame().origin.y + lace1_->frame().size.height);
}

void StudentNewsDetailHeadView::layoutPraisers(double stripBottom)
{
    const bool none = nicePic_->size() == 0;
    niceIcon_->setHidden(none);
    addNiceGridView_->setHidden(none);
    lace2_->setHidden(none);
    auto icon = niceIcon_->frame();
    icon.origin.y = stripBottom + 20;
    niceIcon_->setFrame(icon);
    auto grid = addNiceGridView_->frame();
    grid.origin.y = stripBottom + 10;
    grid.size.height = heightOfGridViewWithNumber(nicePic_->size());
    addNiceGridView_->setFrame(grid);
    auto lace = lace2_->frame();
    lace.origin.y = grid.origin.y + grid.size.height + 10;
    lace2_->setFrame(lace);
}

int StudentNewsDetailHeadView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(nicePic_->size());
}

std::shared_ptr<ui::CollectionViewCell> StudentNewsDetailHeadView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<StudentNewsDetailGridCell>(
        view.dequeueReusableCell(StudentNewsDetailGridCell::kReuseIdentifier, indexPath));
    cell->bindCellData(nicePic_->getItem(std::size_t(indexPath.row)));
    return cell;
}

std::optional<ui::Size> StudentNewsDetailHeadView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return StudentNewsDetailGridCell::sizeOfCell();
}
