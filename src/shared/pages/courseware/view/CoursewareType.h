#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Ready-made labels and a picture view for courseware texts.
namespace CoursewareType {

// "标题:" at (10, 10, 100, 30).
std::shared_ptr<ui::Label> coursewareType(const ui::Font& font, const ui::Color& textColor);
// "标题:" at (10, 10, width, height).
std::shared_ptr<ui::Label> coursewareTitle(
    const ui::Font& font, const ui::Color& textColor, double width, double height);
// The picture at (10, 10, 100, 100), corners rounded by 20.
std::shared_ptr<ui::ImageView> coursewareIcon(const ui::ImagePtr& image);
// "<number>. <type> - <title>" at (10, 5, 200, 30) in "#666666".
std::shared_ptr<ui::Label> coureseDetail(int number, const std::string& type, const std::string& title);

} // namespace CoursewareType
