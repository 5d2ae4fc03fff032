#include "QtFonts.h"

#include <QString>
#include <QStringList>
#include <cmath>

namespace qtbackend {

QFont QtFonts::toQFont(const ui::Font& font)
{
    QFont f;
    if (font.isSystem())
        f.setFamilies(QStringList() << QStringLiteral("DejaVu Sans") << QStringLiteral("WenQuanYi Micro Hei"));
    else
        f.setFamilies(QStringList() << QString::fromStdString(font.family()) << QStringLiteral("DejaVu Sans")
                                    << QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(std::max(1, int(std::lround(font.pointSize()))));
    f.setWeight(font.weight() == ui::Font::Weight::Bold ? QFont::Bold
            : font.weight() == ui::Font::Weight::Medium ? QFont::Medium
                                                        : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

const QFontMetricsF& QtFonts::metrics(const ui::Font& font)
{
    std::string key = font.name() + "|" + std::to_string(font.pointSize()) + "|" + std::to_string(int(font.weight()));
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, std::make_unique<QFontMetricsF>(toQFont(font))).first;
    return *it->second;
}

double QtFonts::width(const std::string& text, const ui::Font& font)
{
    return metrics(font).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

double QtFonts::lineHeight(const ui::Font& font)
{
    return std::ceil(metrics(font).height());
}

double QtFonts::ascender(const ui::Font& font)
{
    return metrics(font).ascent();
}

} // namespace qtbackend
