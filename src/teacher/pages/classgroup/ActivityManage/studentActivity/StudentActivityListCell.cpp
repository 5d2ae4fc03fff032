#include "StudentActivityListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiDynamic.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace student_activity_cell {

struct JoinLook {
    const char* title;
    std::uint32_t background;
    std::uint32_t border;
    std::uint32_t titleColour;
};

// By look type: 0 enrolled, 1 expired, 2 join, 3 full.
constexpr JoinLook kLooks[] = {
    { "已报名", 0x00d186, 0x00d186, 0xFFFFFF },
    { "已过期", 0xCCCCCC, 0xCCCCCC, 0xFFFFFF },
    { "报名", 0xFFFFFF, 0x00d186, 0x00d186 },
    { "名额已满", 0xFF5555, 0xFF5555, 0xFFFFFF },
};

} // namespace student_activity_cell

using namespace student_activity_cell;

void StudentActivityListCell::buttonChangeType(int type, ui::Button& button)
{
    if (type < 0 || type > 3)
        type = 2;
    const auto& look = kLooks[type];
    button.setBackgroundImage(ui::Image::filled(ui::Color::hex(look.background)));
    button.layer().borderColor = ui::Color::hex(look.border);
    for (unsigned state : { ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Disabled })
        button.setTitleColor(ui::Color::hex(look.titleColour), state);
    button.setTitle(look.title);
    button.setUserInteractionEnabled(type == 2);
}

std::optional<int> StudentActivityListCell::typeForStatus(std::int64_t status)
{
    switch (status) {
    case 0:
        return std::nullopt;
    case 2:
        return 0;
    case 3:
        return 3;
    case 4:
        return 1;
    default:
        return 2;
    }
}

void StudentActivityListCell::bindCellView()
{
    StudentNewsListCell::bindCellView();
    const double sw = ui::Screen::kWidth;
    const double bottom = 10 + 88 - 10;
    join_ = ui::Button::create(ui::ButtonType::Custom, { sw - 12 - 60, bottom - 20, 60, 20 });
    join_->layer().cornerRadius = 10;
    join_->layer().borderWidth = 1;
    join_->setClipsToBounds(true);
    join_->titleLabel().setFont(ui::Font::systemFont(12));
    buttonChangeType(2, *join_);
    join_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](StudentActivityListCell& self) { self.joinGroupAction(); }));
    contentView().addSubview(join_);
}

void StudentActivityListCell::bindCellData()
{
    StudentNewsListCell::bindCellData();
    const auto& row = detail();
    if (!row)
        return;
    auto type = typeForStatus(row->getInt("status"));
    join_->setHidden(!type);
    if (type)
        buttonChangeType(*type, *join_);
}

void StudentActivityListCell::placeTime()
{
    auto name = teacher()->frame();
    auto t = time()->frame();
    t.origin.x = name.origin.x + name.size.width + 10;
    t.origin.y = name.origin.y + name.size.height - t.size.height;
    time()->setFrame(t);
}

void StudentActivityListCell::joinGroupAction()
{
    auto record = detail();
    if (!record)
        return;
    std::weak_ptr<ListView> weakList = listView();
    Tips::showConfirm("确认参加该项活动？", [record, weakList] {
        ApiDynamic::joinActivity(
            record->getString("id"), [record, weakList](const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (!result)
                    return;
                Tips::showTipsAutoHidden(result->message());
                if (result->hasError())
                    return;
                record->setInt(2, "status");
                if (auto list = weakList.lock())
                    list->reloadData();
            });
    });
}
