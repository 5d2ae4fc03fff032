#include "CoursewareType.h"

#include "CoursewareLook.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace CoursewareType {

namespace {

std::shared_ptr<ui::Label> titleLabel(const ui::Font& font, const ui::Color& textColor, const ui::Rect& frame)
{
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setText("标题:");
    return label;
}

} // namespace

std::shared_ptr<ui::Label> coursewareType(const ui::Font& font, const ui::Color& textColor)
{
    return titleLabel(font, textColor, { 10, 10, 100, 30 });
}

std::shared_ptr<ui::Label> coursewareTitle(
    const ui::Font& font, const ui::Color& textColor, double width, double height)
{
    return titleLabel(font, textColor, { 10, 10, width, height });
}

std::shared_ptr<ui::ImageView> coursewareIcon(const ui::ImagePtr& image)
{
    auto view = ui::ImageView::create({ 10, 10, 100, 100 });
    view->setImage(image);
    view->layer().cornerRadius = 20;
    view->setClipsToBounds(true);
    return view;
}

std::shared_ptr<ui::Label> coureseDetail(int number, const std::string& type, const std::string& title)
{
    auto label = ui::Label::create({ 10, 5, 200, 30 });
    label->setText(std::to_string(number) + ". " + type + " - " + title);
    label->setTextColor(CoursewareLook::colour("#666666"));
    return label;
}

} // namespace CoursewareType
