#include "DataItem+FormData.h"

#include "FormData.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/util/UserInfo.h"

namespace DataItemFormData {

namespace {

std::optional<ui::Color> colorAt(const DataItem& row, std::string_view key)
{
    const DataValue* value = row.find(key);
    if (!value)
        return std::nullopt;
    if (auto color = value->object<ui::Color>())
        return *color;
    return std::nullopt;
}

ui::ImagePtr imageAt(const DataItem& row, std::string_view key)
{
    const DataValue* value = row.find(key);
    return value ? value->object<ui::Image>() : nullptr;
}

void setImageAt(DataItem& row, const ui::ImagePtr& image, std::string_view key)
{
    if (image)
        row.setObject(DataObject(image), key);
    else
        row.remove(key);
}

std::optional<Date> dateAt(const DataItem& row, std::string_view key)
{
    const DataValue* value = row.find(key);
    if (!value)
        return std::nullopt;
    if (auto date = value->object<Date>())
        return *date;
    return std::nullopt;
}

void setDateAt(DataItem& row, std::optional<Date> date, std::string_view key)
{
    if (date)
        row.setObject(DataObject(std::make_shared<Date>(*date)), key);
    else
        row.remove(key);
}

} // namespace

DataItemPtr itemWithUserInfo()
{
    auto item = DataItem::create();
    std::string userId = UserInfo::userId();
    std::string userToken = UserInfo::userToken();
    if (!userId.empty())
        item->setString(userId, "userId");
    if (!userToken.empty())
        item->setString(userToken, "userToken");
    return item;
}

DataItemPtr sectionItem()
{
    auto row = DataItem::create();
    row->setBool(true, "isSection");
    row->setInt(1, "cellType");
    return row;
}

DataItemPtr itemWithCellTitle(const std::string& title, std::int32_t cellType)
{
    auto row = DataItem::create();
    setCellTitle(*row, title);
    setCellType(*row, cellType);
    return row;
}

void into(const DataItemPtr& row, SectionData& section)
{
    if (row)
        section.listData()->addItem(row);
}

std::shared_ptr<FormData> formData(const DataItem& row)
{
    const DataValue* value = row.find("formData");
    return value ? value->object<FormData>() : nullptr;
}

void setFormData(DataItem& row, const std::shared_ptr<FormData>& form)
{
    if (form)
        row.setObject(DataObject(form), "formData");
    else
        row.remove("formData");
}

std::string formValue(const DataItem& row)
{
    if (auto form = formData(row))
        return form->getFormValue(formKey(row));
    return cellValue(row);
}

void setFormValue(DataItem& row, const std::string& value)
{
    if (auto form = formData(row)) {
        form->setString(value, formKey(row));
        return;
    }
    setCellValue(row, value);
}

bool isRequired(const DataItem& row)
{
    if (row.hasKey("isRequired"))
        return row.getBool("isRequired");
    if (auto form = formData(row))
        return form->isRequired(formKey(row));
    return false;
}

void setIsRequired(DataItem& row, bool value)
{
    row.setBool(value, "isRequired");
}

bool isInputBoxType(std::int32_t cellType)
{
    switch (cellType) {
    case 2:
    case 4:
    case 7:
    case 8:
    case 12:
    case 18:
        return true;
    default:
        return false;
    }
}

bool hasInputBox(const DataItem& row)
{
    if (row.hasKey("hasInputBox"))
        return row.getBool("hasInputBox");
    return isInputBoxType(cellType(row));
}

void setHasInputBox(DataItem& row, bool value)
{
    row.setBool(value, "hasInputBox");
}

std::int64_t maxUploadImages(const DataItem& row)
{
    return row.getLong("maxUploadImages");
}

void setMaxUploadImages(DataItem& row, std::int64_t value)
{
    row.setLong(value, "maxUploadImages");
}

double cellImageCropRate(const DataItem& row)
{
    return row.getDouble("cellImageCropRate");
}

void setCellImageCropRate(DataItem& row, double value)
{
    row.setDouble(value, "cellImageCropRate");
}

std::string formKey(const DataItem& row)
{
    return row.getString("formKey");
}

void setFormKey(DataItem& row, const std::string& value)
{
    row.setString(value, "formKey");
}

std::string cellTitle(const DataItem& row)
{
    return row.getString("cellTitle");
}

void setCellTitle(DataItem& row, const std::string& value)
{
    row.setString(value, "cellTitle");
}

std::string subTitle(const DataItem& row)
{
    return row.getString("subTitle");
}

void setSubTitle(DataItem& row, const std::string& value)
{
    row.setString(value, "subTitle");
}

std::string cellValue(const DataItem& row)
{
    return row.getString("cellValue");
}

void setCellValue(DataItem& row, const std::string& value)
{
    row.setString(value, "cellValue");
}

std::string cellValueDesc(const DataItem& row)
{
    return row.getString("cellValueDesc");
}

void setCellValueDesc(DataItem& row, const std::string& value)
{
    row.setString(value, "cellValueDesc");
}

std::string cellButtonTitle(const DataItem& row)
{
    return row.getString("cellButtonTitle");
}

void setCellButtonTitle(DataItem& row, const std::string& value)
{
    row.setString(value, "cellButtonTitle");
}

std::string placeholder(const DataItem& row)
{
    return row.getString("placeholder");
}

void setPlaceholder(DataItem& row, const std::string& value)
{
    row.setString(value, "placeholder");
}

std::string subPlaceholder(const DataItem& row)
{
    return row.getString("subPlaceholder");
}

void setSubPlaceholder(DataItem& row, const std::string& value)
{
    row.setString(value, "subPlaceholder");
}

bool checked(const DataItem& row)
{
    return row.getBool("checked");
}

void setChecked(DataItem& row, bool value)
{
    row.setBool(value, "checked");
}

bool focused(const DataItem& row)
{
    return row.getBool("focused");
}

void setFocused(DataItem& row, bool value)
{
    row.setBool(value, "focused");
}

bool canEdit(const DataItem& row)
{
    return row.getBool("canEdit");
}

void setCanEdit(DataItem& row, bool value)
{
    row.setBool(value, "canEdit");
}

bool disabled(const DataItem& row)
{
    return row.getBool("disabled");
}

void setDisabled(DataItem& row, bool value)
{
    row.setBool(value, "disabled");
}

bool cellImagePickerIsNormal(const DataItem& row)
{
    return row.getBool("cellImagePickerIsNormal");
}

void setCellImagePickerIsNormal(DataItem& row, bool value)
{
    row.setBool(value, "cellImagePickerIsNormal");
}

bool isLoadingCell(const DataItem& row)
{
    return row.getBool("isLoadingCell");
}

void setIsLoadingCell(DataItem& row, bool value)
{
    row.setBool(value, "isLoadingCell");
}

bool hasArrow(const DataItem& row)
{
    return row.getBool("hasArrow");
}

void setHasArrow(DataItem& row, bool value)
{
    row.setBool(value, "hasArrow");
}

bool hasBottomLine(const DataItem& row)
{
    return row.getBool("hasBottomLine");
}

void setHasBottomLine(DataItem& row, bool value)
{
    row.setBool(value, "hasBottomLine");
}

bool isSection(const DataItem& row)
{
    return row.getBool("isSection");
}

void setIsSection(DataItem& row, bool value)
{
    row.setBool(value, "isSection");
}

bool inputNumeric(const DataItem& row)
{
    return row.getBool("inputNumeric");
}

void setInputNumeric(DataItem& row, bool value)
{
    row.setBool(value, "inputNumeric");
}

bool inputChinese(const DataItem& row)
{
    return row.getBool("inputChinese");
}

void setInputChinese(DataItem& row, bool value)
{
    row.setBool(value, "inputChinese");
}

bool inputEmail(const DataItem& row)
{
    return row.getBool("inputEmail");
}

void setInputEmail(DataItem& row, bool value)
{
    row.setBool(value, "inputEmail");
}

std::int32_t inputMaxCnWordsCount(const DataItem& row)
{
    return row.getInt("inputMaxCnWordsCount");
}

void setInputMaxCnWordsCount(DataItem& row, std::int32_t value)
{
    row.setInt(value, "inputMaxCnWordsCount");
}

std::int32_t cellType(const DataItem& row)
{
    return row.getInt("cellType");
}

void setCellType(DataItem& row, std::int32_t value)
{
    row.setInt(value, "cellType");
}

std::int32_t cellTag(const DataItem& row)
{
    return row.getInt("cellTag");
}

void setCellTag(DataItem& row, std::int32_t value)
{
    row.setInt(value, "cellTag");
}

std::int32_t uploadImageType(const DataItem& row)
{
    return row.getInt("UploadImageTypeKey");
}

void setUploadImageType(DataItem& row, std::int32_t value)
{
    row.setInt(value, "UploadImageTypeKey");
}

std::optional<ui::Color> titleColor(const DataItem& row)
{
    return colorAt(row, "titleColor");
}

void setTitleColor(DataItem& row, const ui::Color& value)
{
    row.setObject(DataObject(std::make_shared<ui::Color>(value)), "titleColor");
}

std::optional<ui::Color> valueColor(const DataItem& row)
{
    return colorAt(row, "valueColor");
}

void setValueColor(DataItem& row, const ui::Color& value)
{
    row.setObject(DataObject(std::make_shared<ui::Color>(value)), "valueColor");
}

std::optional<ui::Color> valueDescColor(const DataItem& row)
{
    return colorAt(row, "valueDescColor");
}

void setValueDescColor(DataItem& row, const ui::Color& value)
{
    row.setObject(DataObject(std::make_shared<ui::Color>(value)), "valueDescColor");
}

std::optional<ui::Color> bgColor(const DataItem& row)
{
    return colorAt(row, "bgColor");
}

void setBgColor(DataItem& row, const ui::Color& value)
{
    row.setObject(DataObject(std::make_shared<ui::Color>(value)), "bgColor");
}

ui::ImagePtr cellImage(const DataItem& row)
{
    return imageAt(row, "cellImage");
}

void setCellImage(DataItem& row, const ui::ImagePtr& value)
{
    setImageAt(row, value, "cellImage");
}

ui::ImagePtr cellPlaceHolderImage(const DataItem& row)
{
    return imageAt(row, "cellPlaceHolderImage");
}

void setCellPlaceHolderImage(DataItem& row, const ui::ImagePtr& value)
{
    setImageAt(row, value, "cellPlaceHolderImage");
}

ui::ImagePtr cellErrorImage(const DataItem& row)
{
    return imageAt(row, "cellErrorImage");
}

void setCellErrorImage(DataItem& row, const ui::ImagePtr& value)
{
    setImageAt(row, value, "cellErrorImage");
}

std::optional<Date> cellDefaultDate(const DataItem& row)
{
    return dateAt(row, "cellDefaultDate");
}

void setCellDefaultDate(DataItem& row, std::optional<Date> value)
{
    setDateAt(row, value, "cellDefaultDate");
}

std::optional<Date> cellMaximumDate(const DataItem& row)
{
    return dateAt(row, "cellMaximumDate");
}

void setCellMaximumDate(DataItem& row, std::optional<Date> value)
{
    setDateAt(row, value, "cellMaximumDate");
}

std::optional<Date> cellMinimumDate(const DataItem& row)
{
    return dateAt(row, "cellMinimumDate");
}

void setCellMinimumDate(DataItem& row, std::optional<Date> value)
{
    setDateAt(row, value, "cellMinimumDate");
}

DataItemArrayPtr cellImages(const DataItem& row)
{
    return row.getDataItemArray("cellImages");
}

void setCellImages(DataItem& row, const DataItemArrayPtr& value)
{
    if (value)
        row.setDataItemArray(value, "cellImages");
    else
        row.remove("cellImages");
}

DataItemArrayPtr subItems(const DataItem& row)
{
    return row.getDataItemArray("subItems");
}

void setSubItems(DataItem& row, const DataItemArrayPtr& value)
{
    if (value)
        row.setDataItemArray(value, "subItems");
    else
        row.remove("subItems");
}

} // namespace DataItemFormData
