#include "AuthorationManagerContactViewController.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/friendpicker/AddUserListView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataCenter.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiClassGroup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

void AuthorationManagerContactViewController::viewDidLoad()
{
    CreateMessageGroupViewController::viewDidLoad();
    setTitle("通讯录");
    const auto bounds = view()->bounds();
    auto frame = listView_->frame();
    frame.size.height = bounds.height() - kButtonHeight;
    listView_->setFrame(frame);

    confirmButton_ = ui::Button::create(ui::ButtonType::Custom, { 0, frame.maxY(), bounds.width(), kButtonHeight });
    confirmButton_->setTitle("确定", ui::ControlState::Normal);
    confirmButton_->titleLabel().setFont(ui::Font::systemFont(18));
    confirmButton_->setBackgroundColor(ui::Color::hex(0x00d186));
    // The list above grows and shrinks with the page; the button stays under it.
    confirmButton_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    confirmButton_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](AuthorationManagerContactViewController& self) { self.onConfirmed(); }));
    view()->addSubview(confirmButton_);
}

void AuthorationManagerContactViewController::updateRightButtonText()
{
    CreateMessageGroupViewController::updateRightButtonText();
    navigationItem().setRightBarButtonItem(nullptr);
}

std::shared_ptr<DataCenter> AuthorationManagerContactViewController::dataCenterForSection(SectionData& section)
{
    return ApiClassGroup::getClassFriend(section.dataCenterDelegate());
}

bool AuthorationManagerContactViewController::dataLoadedForSection(SectionData&, const DataResultPtr&, bool)
{
    // The rows join the section as the service lists them, an empty list
    // showing the empty row with the reply's message.
    return false;
}

DataItemArrayPtr AuthorationManagerContactViewController::checkedParents() const
{
    auto chosen = DataItemArray::create();
    if (!listView_)
        return chosen;
    for (int s = 0; s < listView_->dataOfSectionCount(); ++s) {
        auto section = listView_->dataOfSection(s);
        if (!section)
            continue;
        const auto& rows = section->listData();
        for (std::size_t r = 0; r < rows->getItemsCount(); ++r) {
            auto parent = rows->getItem(r);
            if (!parent || !parent->getBool("checked"))
                continue;
            for (const char* flag : { "newsFlag", "activityFlag", "noticeFlag", "taskFlag" })
                parent->setInt(1, flag);
            parent->setString(parent->getString("headImgUrl"), "imgUrl");
            chosen->addObject(parent);
        }
    }
    return chosen;
}

void AuthorationManagerContactViewController::onConfirmed()
{
    auto chosen = checkedParents();
    Tips::showConfirm("确定选择吗？",
        os::bindWeak(this,
            [chosen](AuthorationManagerContactViewController& self) {
                if (self.myblock_)
                    self.myblock_(chosen);
                if (auto nav = self.navigationController())
                    nav->popViewController(true);
            }),
        [] {});
}
