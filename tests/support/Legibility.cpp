#include "support/Legibility.h"

#include "platform/os/TextPattern.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>

namespace ui::testing {

namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Color& c)
{
    return 0.2126 * channel(c.r()) + 0.7152 * channel(c.g()) + 0.0722 * channel(c.b());
}

// `top` drawn over the opaque `below`.
Color over(const Color& top, const Color& below)
{
    const double a = top.alpha();
    return Color(
        top.r() * a + below.r() * (1 - a), top.g() * a + below.g() * (1 - a), top.b() * a + below.b() * (1 - a), 1.0);
}

std::string hex(const Color& c)
{
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r()), byte(c.g()), byte(c.b()));
    return text;
}

std::string place(const View* view)
{
    if (!view)
        return "?";
    std::string path = view->className();
    int above = 0;
    for (const View* v = view->superview(); v && above < 3; v = v->superview(), ++above)
        path = v->className() + " > " + path;
    return path;
}

// Texts meant to look faint: a placeholder, the title of a switched-off control.
bool meantFaint(const View* view)
{
    if (auto* field = dynamic_cast<const TextField*>(view); field && field->text().empty())
        return true;
    for (const View* v = view; v; v = v->superview())
        if (auto* control = dynamic_cast<const Control*>(v); control && !control->isEnabled())
            return true;
    return false;
}

bool isShadowOf(const qtbackend::LeftOutText& shadow, const qtbackend::LeftOutText& text)
{
    return shadow.view == text.view && shadow.text == text.text && std::fabs(shadow.box.minX() - text.box.minX()) <= 2
        && std::fabs(shadow.box.minY() - text.box.minY()) <= 2
        && !(shadow.box.minX() == text.box.minX() && shadow.box.minY() == text.box.minY());
}

// The pixel of median luminance under `box` (what most of the glyphs stand
// on), a page's missing background counted white.
std::optional<Color> behind(const Image& picture, const Rect& box)
{
    const int x0 = std::max(0, int(std::floor(box.minX()))), y0 = std::max(0, int(std::floor(box.minY())));
    const int x1 = std::min(picture.pixelWidth(), int(std::ceil(box.maxX())));
    const int y1 = std::min(picture.pixelHeight(), int(std::ceil(box.maxY())));
    std::vector<std::pair<double, Color>> pixels;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = over(picture.colorAt(x, y), Color::white());
            pixels.emplace_back(luminance(c), c);
        }
    }
    if (pixels.empty())
        return std::nullopt;
    auto middle = pixels.begin() + std::ptrdiff_t(pixels.size() / 2);
    std::nth_element(
        pixels.begin(), middle, pixels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return middle->second;
}

} // namespace

double contrastRatio(const Color& a, const Color& b)
{
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::vector<std::string> textsHardToRead(View& root, double minimum)
{
    std::vector<qtbackend::LeftOutText> texts;
    auto picture = qtbackend::renderWithoutText(root, 1.0, texts);
    std::vector<std::string> out;
    if (!picture)
        return out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& text = texts[i];
        if (text.covered || text.color.alpha() < 0.01 || meantFaint(text.view))
            continue;
        // A text's shadow: the same text drawn by the same view just before it, a point or two away.
        if (i + 1 < texts.size() && isShadowOf(text, texts[i + 1]))
            continue;
        auto background = behind(*picture, text.box);
        if (!background)
            continue;
        const Color shown = over(text.color, *background);
        const double ratio = contrastRatio(shown, *background);
        if (ratio >= minimum)
            continue;
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.2f:1", ratio);
        out.push_back("\"" + text.text + "\" (" + place(text.view) + ") is drawn " + hex(shown) + " on "
            + hex(*background) + ": contrast " + figure);
    }
    return out;
}

namespace {

const std::string& paletteFile()
{
    static const std::string path = std::string(QM_GOLDEN_DIR) + "/legibility_palette.txt";
    return path;
}

std::mutex& paletteMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The pairs of the palette file, read once.
std::set<std::string>& palette()
{
    static std::set<std::string> pairs = [] {
        std::set<std::string> read;
        std::ifstream in(paletteFile());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '#')
                read.insert(line.substr(0, line.find('\t')));
        }
        return read;
    }();
    return pairs;
}

} // namespace

std::string colourPair(const std::string& line)
{
    static const os::TextPattern kPair(R"(is drawn (#[0-9A-F]{6} on #[0-9A-F]{6}): contrast ([0-9.]+:1))");
    const auto match = kPair.search(line);
    return match ? (*match)[1] : std::string();
}

bool isPalettePair(const std::string& pair)
{
    std::lock_guard lock(paletteMutex());
    return palette().count(pair) > 0;
}

void addPalettePair(const std::string& line)
{
    static const os::TextPattern kRatio(R"(contrast ([0-9.]+:1))");
    const auto match = kRatio.search(line);
    const std::string ratio = match ? (*match)[1] : std::string();
    const std::string pair = colourPair(line);
    std::lock_guard lock(paletteMutex());
    if (pair.empty() || !palette().insert(pair).second)
        return;
    std::ofstream(paletteFile(), std::ios::app) << pair << "\t" << ratio << "\n";
}

} // namespace ui::testing
