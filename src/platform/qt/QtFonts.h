#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <memory>
#include <string>
#include <unordered_map>

namespace qtbackend {

// Maps toolkit fonts to Qt fonts (the system family falls back to the CJK
// font for Chinese) and measures with Qt. Needs a QGuiApplication.
class QtFonts final : public ui::TextMeasurer {
public:
    static QFont toQFont(const ui::Font& font);

    double width(const std::string& text, const ui::Font& font) override;
    double lineHeight(const ui::Font& font) override;
    double ascender(const ui::Font& font) override;

private:
    const QFontMetricsF& metrics(const ui::Font& font);
    std::unordered_map<std::string, std::unique_ptr<QFontMetricsF>> cache_;
};

} // namespace qtbackend
