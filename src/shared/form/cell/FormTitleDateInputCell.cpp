#include "FormTitleDateInputCell.h"

#include "FormCellViews.h"
#include "UIDateInputNoCopyTextField.h"

#include "kit/category/NSDate+CustomInterval.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"
#include "platform/os/TextPattern.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr double kDateRowHeight = 44;
constexpr double kYearAheadSeconds = 31536000;

os::DateFormatter::Options fixedFormat()
{
    os::DateFormatter::Options options;
    options.rootLocale = true;
    options.lenient = false;
    return options;
}

double secondsOf(os::DateFormatter::Date date)
{
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

os::DateFormatter::Date dateOf(double seconds)
{
    return os::DateFormatter::fromMillis(seconds * 1000);
}

} // namespace

double FormTitleDateInputCell::heightForCell(ListView&, ui::IndexPath)
{
    return kDateRowHeight;
}

FormTitleDateInputCell::Date FormTitleDateInputCell::now()
{
    return dateOf(os::Environment::current().runLoop().wallTime());
}

std::shared_ptr<ui::TextField> FormTitleDateInputCell::makeInput() const
{
    return UIDateInputNoCopyTextField::create();
}

void FormTitleDateInputCell::bindCellView()
{
    FormCellViews::addTitleViews(*this, requiredMark_, title_);
    arrow_ = FormCellViews::arrow();
    contentView().addSubview(arrow_);

    datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect { 0, 0, 320, 216 });
    datePicker_->setBackgroundColor(FormCellViews::hexColor("#f0f0f0"));
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->addTarget(ui::ControlEvent::ValueChanged,
        os::bindWeak(this, [](FormTitleDateInputCell& cell) { cell.datePickerValueChange(); }));

    input_ = makeInput();
    input_->setFrame({ 0, 0, 0, kDateRowHeight });
    input_->setFont(ui::Font::systemFont(14));
    input_->setTextColor(ui::Color::black());
    input_->setBackgroundColor(ui::Color::clear());
    input_->setTextAlignment(ui::TextAlignment::Right);
    input_->traits().autocorrectionType = ui::AutocorrectionType::No;
    input_->traits().autocapitalizationType = ui::AutocapitalizationType::None;
    input_->setReturnKeyType(ui::ReturnKeyType::Done);
    input_->setClearButtonMode(ui::TextFieldViewMode::Never);
    input_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    input_->setDelegate(os::sharedSelf(this));
    input_->setInputView(datePicker_);
    // No selection may start from a long press or a double tap.
    auto recognizers = input_->gestureRecognizers();
    for (auto it = recognizers.rbegin(); it != recognizers.rend(); ++it) {
        auto* tap = dynamic_cast<ui::TapGestureRecognizer*>(it->get());
        bool doubleTap = tap && tap->numberOfTapsRequired() > 1;
        if (doubleTap || dynamic_cast<ui::LongPressGestureRecognizer*>(it->get()))
            input_->removeGestureRecognizer(it->get());
    }
    contentView().addSubview(input_);
}

void FormTitleDateInputCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    FormCellViews::showTitle(*row, *requiredMark_, *title_);
    input_->setText(DataItemFormData::formValue(*row));
    input_->setPlaceholder(DataItemFormData::placeholder(*row));
    bool disabled = DataItemFormData::disabled(*row);
    setUserInteractionEnabled(!disabled);
    contentView().setAlpha(disabled ? 0.5 : 1.0);
    setNeedsLayout();
}

void FormTitleDateInputCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double midY = contentView().bounds().height() / 2;
    double width = listWidth();
    FormCellViews::fitLabel(*title_, 10, midY);
    FormCellViews::placeRequiredMark(*requiredMark_, midY);
    FormCellViews::placeArrow(*arrow_, width, midY);
    double left = title_->frame().maxX() + 10;
    double boxWidth = std::max(0.0, width - title_->frame().maxX() - 20 - arrow_->frame().width() - 6);
    input_->setFrame({ left, midY - kDateRowHeight / 2, boxWidth, kDateRowHeight });
}

std::string FormTitleDateInputCell::format(Date date) const
{
    return os::DateFormatter(valueFormat(), fixedFormat()).format(date);
}

std::optional<FormTitleDateInputCell::Date> FormTitleDateInputCell::dateFromValue(const std::string& value) const
{
    if (os::utf16Length(value) < 2)
        return std::nullopt;
    std::string text = value;
    std::replace(text.begin(), text.end(), '/', '-');
    static const os::TextPattern pattern(R"(^\d{2,4}-\d{1,2}-\d{1,2}$)");
    if (!pattern.matches(text))
        return std::nullopt;
    return os::DateFormatter(valueFormat(), fixedFormat()).parse(text);
}

FormTitleDateInputCell::Date FormTitleDateInputCell::getDatePickerMinDate() const
{
    return NSDateCustomInterval::dateWithYearIntervalSinceNow(-60);
}

void FormTitleDateInputCell::writeDate(Date date)
{
    std::string text = format(date);
    if (detail())
        DataItemFormData::setFormValue(*detail(), text);
    input_->setText(text);
    FormCellViews::sendEditingChanged(*this, *input_);
}

void FormTitleDateInputCell::showPickerAt(Date start, bool withBounds)
{
    if (withBounds) {
        const auto& row = detail();
        auto latest = row ? DataItemFormData::cellMaximumDate(*row) : std::nullopt;
        auto earliest = row ? DataItemFormData::cellMinimumDate(*row) : std::nullopt;
        double nowSeconds = secondsOf(now());
        datePicker_->setMaximumDate(latest ? secondsOf(*latest) : nowSeconds + kYearAheadSeconds);
        datePicker_->setMinimumDate(earliest ? secondsOf(*earliest) : secondsOf(getDatePickerMinDate()));
    } else {
        datePicker_->setMaximumDate(std::nullopt);
        datePicker_->setMinimumDate(std::nullopt);
    }
    datePicker_->setDate(secondsOf(start));
}

void FormTitleDateInputCell::setupDatePickerValue()
{
    setupPickerFromValue(true);
}

void FormTitleDateInputCell::setupPickerFromValue(bool withBounds)
{
    const auto& row = detail();
    if (!row)
        return;
    std::optional<Date> start = dateFromValue(NSStringMisc::trim(DataItemFormData::formValue(*row)));
    if (!start) {
        if (auto fallback = DataItemFormData::cellDefaultDate(*row)) {
            start = *fallback;
            writeDate(*fallback);
        } else {
            start = now();
        }
    }
    showPickerAt(*start, withBounds);
}

void FormTitleDateInputCell::datePickerValueChange()
{
    writeDate(dateOf(datePicker_->date()));
}

bool FormTitleDateInputCell::textFieldShouldBeginEditing(ui::TextField& field)
{
    if (detail() && DataItemFormData::disabled(*detail()))
        return false;
    setupDatePickerValue();
    field.setInputView(datePicker_);
    field.reloadInputViews();
    field.setTextColor(ui::Color::rgb(0, 122, 255));
    return true;
}

void FormTitleDateInputCell::textFieldDidEndEditing(ui::TextField& field)
{
    FormCellViews::sendEditingChanged(*this, field);
    FormCellViews::sendEndEdited(*this, field);
    field.setTextColor(ui::Color::black());
}

bool FormTitleDateInputCell::textFieldShouldReturn(ui::TextField& field)
{
    FormCellViews::fieldDidReturn(*this, field);
    return false;
}
