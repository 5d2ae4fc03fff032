#include "AddUserToGroupCell.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerCircleLoader.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageMine.h"
#include "shared/image/ImageSns.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr double kCheckLeft = 10;
constexpr double kCheckTop = 20;
constexpr double kCheckSide = 20;
constexpr double kRingSide = 50;
constexpr double kHeadSide = 42;

} // namespace

double AddUserToGroupCell::heightForCell(ListView&, ui::IndexPath)
{
    return kHeight;
}

std::string AddUserToGroupCell::titleFor(const DataItem& person)
{
    std::string nickName = NSStringMisc::trim(person.getString("nickName"));
    std::string name = person.getString("name");
    if (nickName.empty())
        return name;
    return name.empty() ? nickName : nickName + " (" + name + ")";
}

void AddUserToGroupCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    checkView_ = ui::ImageView::create({ kCheckLeft, kCheckTop, kCheckSide, kCheckSide });
    contentView().addSubview(checkView_);
    ringView_ = ui::ImageView::create({ kCheckLeft + kCheckSide + 10, 5, kRingSide, kRingSide });
    ringView_->setImage(ImageSns::classring_chat_address_book_headpic());
    contentView().addSubview(ringView_);
    headView_ = ui::ImageView::create({ kCheckLeft + kCheckSide + 14, 9, kHeadSide, kHeadSide });
    headView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    headView_->setClipsToBounds(true);
    contentView().addSubview(headView_);
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFont(14));
    nameLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(nameLabel_);
}

void AddUserToGroupCell::bindCellData()
{
    const auto& person = detail();
    if (!person)
        return;
    bool checked = person->getBool("checked");
    checkView_->setImage(checked ? ImageSns::chat_selected() : ImageSns::chat_icon_normal());

    WebImageManager::sharedManager()->cancelCurrentImageLoad(headView_.get());
    auto placeholder = ImageMine::mine_mom_circle_headpic();
    std::string address = person->getString("headImgUrl");
    if (address.empty())
        headView_->setImage(placeholder);
    else
        ImageMaxInnerCircleLoader::loader()->load(address).placeholder(placeholder).error(placeholder).into(headView_);

    nameLabel_->setText(titleFor(*person));
    if (DataItemFormData::disabled(*person))
        nameLabel_->setTextColor(NSStringConversion::toColor("#AAAAAA"));
    else
        nameLabel_->setTextColor(
            DataItemFormData::titleColor(*person).value_or(NSStringConversion::toColor("#333333")));
    setNeedsLayout();
}

void AddUserToGroupCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double left = ringView_->frame().maxX() + 10;
    double width = std::max(0.0, listWidth() - left - 20);
    nameLabel_->setFrame({ left, 0, width, kHeight });
}
