#include "AddActivityViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormTitleDateInputCell.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace add_activity_page {

constexpr double kBoxHeight = 85;
constexpr double kFieldHeight = 45;

std::string withDashes(std::string text)
{
    std::replace(text.begin(), text.end(), '/', '-');
    return text;
}

} // namespace add_activity_page

using namespace add_activity_page;

std::shared_ptr<AddActivityViewController> AddActivityViewController::openAddActivityViewControllerWithId(
    const std::shared_ptr<ui::ViewController>& from, const std::optional<std::string>& uid)
{
    return openEditor<AddActivityViewController>(from, uid);
}

void AddActivityViewController::buildActivityRows()
{
    auto form = formData();
    for (const char* key : { "address", "startDateStr", "endDateStr", "enrollEndDateStr", "headCount" })
        form->bindKey(key, std::nullopt);
    auto section = listView()->dataOfSection(0);
    const auto built = FormTitleDateInputCell::now();

    addressRow_ = form->itemWithFormKey("address");
    DataItemFormData::setCellType(*addressRow_, 4);
    DataItemFormData::setCellTitle(*addressRow_, "活动地点");
    DataItemFormData::setPlaceholder(*addressRow_, "请输入活动地点");
    DataItemFormData::setHasArrow(*addressRow_, true);
    DataItemFormData::setHasInputBox(*addressRow_, false);
    DataItemFormData::into(addressRow_, *section);

    const std::pair<const char*, const char*> dates[] = {
        { "startDateStr", "活动开始时间" },
        { "endDateStr", "活动结束时间" },
        { "enrollEndDateStr", "报名截止时间" },
    };
    for (const auto& [key, title] : dates) {
        auto row = form->itemWithFormKey(key);
        DataItemFormData::setCellType(*row, 5);
        DataItemFormData::setCellTitle(*row, title);
        DataItemFormData::setPlaceholder(*row, std::string("请选择") + title);
        DataItemFormData::setCellMinimumDate(*row, built);
        DataItemFormData::setCellDefaultDate(*row, built);
        DataItemFormData::into(row, *section);
    }

    auto count = form->itemWithFormKey("headCount");
    DataItemFormData::setCellType(*count, 6);
    DataItemFormData::setCellTitle(*count, "活动人数");
    DataItemFormData::setPlaceholder(*count, "0");
    DataItemFormData::setInputNumeric(*count, true);
    DataItemFormData::setHasInputBox(*count, true);
    DataItemFormData::into(count, *section);
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    buildAddressBox();
}

void AddActivityViewController::setDetail(const DataItemPtr& detail)
{
    AddNewsViewController::setDetail(detail);
    for (const char* key : { "startDateStr", "endDateStr", "enrollEndDateStr" })
        formData()->setString(withDashes(detail->getString(key)), key);
    listView()->reloadData();
}

void AddActivityViewController::buildAddressBox()
{
    const double sw = ui::Screen::kWidth;
    const double layerHeight = ui::Screen::kHeight - 66;
    addressLayer_ = ui::View::create({ 0, 0, sw, layerHeight });
    addressLayer_->setBackgroundColor(ui::Color::black().withAlpha(0.6));

    const double boxWidth = sw - 24;
    auto box = ui::View::create({ 12, layerHeight / 3, boxWidth, kBoxHeight });
    box->setBackgroundColor(ui::Color::white());
    box->layer().cornerRadius = 10;
    box->setClipsToBounds(true);
    addressLayer_->addSubview(box);

    addressField_ = ui::TextField::create({ 12, 0, boxWidth - 24, kFieldHeight });
    addressField_->setPlaceholder("请输入活动地址");
    addressField_->setFont(ui::Font::systemFont(14));
    addressField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    box->addSubview(addressField_);

    auto line = ui::View::create({ 0, kFieldHeight, boxWidth, 1 });
    line->setBackgroundColor(ui::Color::hex(0xCCCCCC));
    box->addSubview(line);

    const double buttonsTop = kFieldHeight + 1;
    auto makeButton = [&](const std::string& title, double x, std::function<void()> action) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { x, buttonsTop, boxWidth / 2, 40 });
        button->setTitle(title);
        button->setTitleColor(ui::Color::hex(0x333333));
        button->titleLabel().setFont(ui::Font::systemFont(14));
        button->addTarget(ui::ControlEvent::TouchUpInside, std::move(action));
        box->addSubview(button);
    };
    makeButton("确定", 0, os::bindWeak(this, [](AddActivityViewController& page) { page.onAddressOK(); }));
    makeButton(
        "取消", boxWidth / 2, os::bindWeak(this, [](AddActivityViewController& page) { page.onAddressCancel(); }));
    auto separator = ui::View::create({ boxWidth / 2, buttonsTop + 10, 1, 20 });
    separator->setBackgroundColor(ui::Color::hex(0xCCCCCC));
    box->addSubview(separator);
}

void AddActivityViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (row && DataItemFormData::cellType(*row) == 4)
        showAddressBox();
}

void AddActivityViewController::showAddressBox()
{
    view()->endEditing(true);
    // The field keeps its own text between openings; it is not filled from
    // the loaded place.
    addressLayer_->setAlpha(0);
    view()->addSubview(addressLayer_);
    auto layer = addressLayer_;
    ui::View::animate(0.5, [layer] { layer->setAlpha(1); });
    addressField_->becomeFirstResponder();
}

void AddActivityViewController::onAddressOK()
{
    const std::string address = addressField_->text();
    DataItemFormData::setCellValue(*addressRow_, address);
    formData()->setString(address, "address");
    listView()->reloadData();
    addressField_->resignFirstResponder();
    addressLayer_->removeFromSuperview();
}

void AddActivityViewController::onAddressCancel()
{
    addressField_->resignFirstResponder();
    addressLayer_->removeFromSuperview();
}
