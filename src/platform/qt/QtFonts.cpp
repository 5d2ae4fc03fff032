#include "QtFonts.h"

#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>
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

QtFonts::FontEntry& QtFonts::entry(const ui::Font& font)
{
    // Layout asks for one font many times in a row.
    if (last_ && lastFont_ == font)
        return *last_;
    key_.assign(font.name());
    key_ += '|';
    key_ += std::to_string(font.pointSize());
    key_ += '|';
    key_ += char('0' + int(font.weight()));
    auto it = cache_.find(key_);
    if (it == cache_.end()) {
        FontEntry e;
        e.font = toQFont(font);
        e.metrics = std::make_unique<QFontMetricsF>(e.font);
        it = cache_.emplace(key_, std::move(e)).first;
    }
    lastFont_ = font;
    last_ = &it->second;
    return it->second;
}

double QtFonts::width(const std::string& text, const ui::Font& font)
{
    FontEntry& e = entry(font);
    if (auto it = e.widths.find(text); it != e.widths.end())
        return it->second;
    // Kept texts are bounded: a long session's labels do not grow it for ever.
    constexpr std::size_t kMaxWidths = 8192;
    if (e.widths.size() >= kMaxWidths)
        e.widths.clear();
    const double w = e.metrics->horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
    e.widths.emplace(text, w);
    return w;
}

void QtFonts::caretPositions(std::u16string_view text, const ui::Font& font, std::vector<double>& out)
{
    out.assign(text.size() + 1, 0.0);
    if (text.empty())
        return;
    QTextLayout layout(QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size())), entry(font).font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Keeps the shaped glyphs after the line is laid out; without it the
    // first caret position would shape the paragraph a second time.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    for (std::size_t k = 1; k <= text.size(); ++k)
        out[k] = std::max(out[k - 1], line.cursorToX(int(k)));
}

double QtFonts::lineHeight(const ui::Font& font)
{
    return std::ceil(entry(font).metrics->height());
}

double QtFonts::ascender(const ui::Font& font)
{
    return entry(font).metrics->ascent();
}

} // namespace qtbackend
