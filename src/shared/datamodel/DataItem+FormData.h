#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/os/DateFormatter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FormData;
class SectionData;

// The form keys of a row: a row of a form list is a record that says which
// cell draws it ("cellType"), its title, placeholder, flags and limits. A
// row made by `FormData::itemWithFormKey` also carries its form and form key,
// and its value then lives in the form; any other row keeps its value under
// "cellValue". Object keys (colour, picture, date, form) answer nothing
// unless the stored object is of that type.
namespace DataItemFormData {

using Date = os::DateFormatter::Date;

// A new record holding the session's "userId" and "userToken"; a missing one
// leaves its key out. The usual start of a request record.
DataItemPtr itemWithUserInfo();
// A gap row between groups: "isSection" and "cellType" 1.
DataItemPtr sectionItem();
DataItemPtr itemWithCellTitle(const std::string& title, std::int32_t cellType);
// Appends the row to the section's rows; the list shows it at its next reload.
void into(const DataItemPtr& row, SectionData& section);

std::shared_ptr<FormData> formData(const DataItem& row);
void setFormData(DataItem& row, const std::shared_ptr<FormData>& form);

// The row's value: its form's value under its form key, or its "cellValue".
std::string formValue(const DataItem& row);
// Through the form (trimmed; nothing for an empty form key), or untrimmed
// into "cellValue" for a row without a form.
void setFormValue(DataItem& row, const std::string& value);

// The row's own "isRequired" when it has one; else whether its form
// requires its form key.
bool isRequired(const DataItem& row);
void setIsRequired(DataItem& row, bool value);
// The row's own "hasInputBox" when it has one; else true for the input
// types (2, 4, 7, 8, 12, 18).
bool hasInputBox(const DataItem& row);
void setHasInputBox(DataItem& row, bool value);
// Whether a cell type takes keyboard input unless the row says otherwise.
bool isInputBoxType(std::int32_t cellType);

std::int64_t maxUploadImages(const DataItem& row);
void setMaxUploadImages(DataItem& row, std::int64_t value);
double cellImageCropRate(const DataItem& row);
void setCellImageCropRate(DataItem& row, double value);

// the row's form key in its FormData
std::string formKey(const DataItem& row);
void setFormKey(DataItem& row, const std::string& value);

// the row's title
std::string cellTitle(const DataItem& row);
void setCellTitle(DataItem& row, const std::string& value);

// a second title; the full-page input's page title
std::string subTitle(const DataItem& row);
void setSubTitle(DataItem& row, const std::string& value);

// the row's value when it has no FormData; display cells prefer it to the form value
std::string cellValue(const DataItem& row);
void setCellValue(DataItem& row, const std::string& value);

// a second value text (the picture rows' note)
std::string cellValueDesc(const DataItem& row);
void setCellValueDesc(DataItem& row, const std::string& value);

// a button title
std::string cellButtonTitle(const DataItem& row);
void setCellButtonTitle(DataItem& row, const std::string& value);

// the input's placeholder, or what shows while the value is empty
std::string placeholder(const DataItem& row);
void setPlaceholder(DataItem& row, const std::string& value);

// the full-page input's placeholder
std::string subPlaceholder(const DataItem& row);
void setSubPlaceholder(DataItem& row, const std::string& value);

// on or selected
bool checked(const DataItem& row);
void setChecked(DataItem& row, bool value);

// highlight of pick lists
bool focused(const DataItem& row);
void setFocused(DataItem& row, bool value);

// editable flag of list cells
bool canEdit(const DataItem& row);
void setCanEdit(DataItem& row, bool value);

// the row takes no input
bool disabled(const DataItem& row);
void setDisabled(DataItem& row, bool value);

// the picture row uses the plain picker
bool cellImagePickerIsNormal(const DataItem& row);
void setCellImagePickerIsNormal(DataItem& row, bool value);

// a spinner row
bool isLoadingCell(const DataItem& row);
void setIsLoadingCell(DataItem& row, bool value);

// a disclosure arrow
bool hasArrow(const DataItem& row);
void setHasArrow(DataItem& row, bool value);

// the multi-line cell's bottom line
bool hasBottomLine(const DataItem& row);
void setHasBottomLine(DataItem& row, bool value);

// a gap row between groups
bool isSection(const DataItem& row);
void setIsSection(DataItem& row, bool value);

// number pad
bool inputNumeric(const DataItem& row);
void setInputNumeric(DataItem& row, bool value);

// default keyboard
bool inputChinese(const DataItem& row);
void setInputChinese(DataItem& row, bool value);

// e-mail keyboard
bool inputEmail(const DataItem& row);
void setInputEmail(DataItem& row, bool value);

// the character limit (0: none)
std::int32_t inputMaxCnWordsCount(const DataItem& row);
void setInputMaxCnWordsCount(DataItem& row, std::int32_t value);

// chooses the cell class
std::int32_t cellType(const DataItem& row);
void setCellType(DataItem& row, std::int32_t value);

// the page's own tag for the row
std::int32_t cellTag(const DataItem& row);
void setCellTag(DataItem& row, std::int32_t value);

// upload type of the multi-picture row
std::int32_t uploadImageType(const DataItem& row);
void setUploadImageType(DataItem& row, std::int32_t value);

// Colours, pictures and dates: nothing unless stored as one.

std::optional<ui::Color> titleColor(const DataItem& row);
void setTitleColor(DataItem& row, const ui::Color& value);

std::optional<ui::Color> valueColor(const DataItem& row);
void setValueColor(DataItem& row, const ui::Color& value);

std::optional<ui::Color> valueDescColor(const DataItem& row);
void setValueDescColor(DataItem& row, const ui::Color& value);

std::optional<ui::Color> bgColor(const DataItem& row);
void setBgColor(DataItem& row, const ui::Color& value);

ui::ImagePtr cellImage(const DataItem& row);
void setCellImage(DataItem& row, const ui::ImagePtr& value);

ui::ImagePtr cellPlaceHolderImage(const DataItem& row);
void setCellPlaceHolderImage(DataItem& row, const ui::ImagePtr& value);

ui::ImagePtr cellErrorImage(const DataItem& row);
void setCellErrorImage(DataItem& row, const ui::ImagePtr& value);

std::optional<Date> cellDefaultDate(const DataItem& row);
void setCellDefaultDate(DataItem& row, std::optional<Date> value);

std::optional<Date> cellMaximumDate(const DataItem& row);
void setCellMaximumDate(DataItem& row, std::optional<Date> value);

std::optional<Date> cellMinimumDate(const DataItem& row);
void setCellMinimumDate(DataItem& row, std::optional<Date> value);

// Lists (nullptr unless a list is stored).

DataItemArrayPtr cellImages(const DataItem& row);
void setCellImages(DataItem& row, const DataItemArrayPtr& value);

DataItemArrayPtr subItems(const DataItem& row);
void setSubItems(DataItem& row, const DataItemArrayPtr& value);

} // namespace DataItemFormData
