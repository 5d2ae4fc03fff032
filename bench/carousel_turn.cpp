// What an idle page with a picture carousel costs at each turn: a window
// built as the courseware page stands (the first-run pages still under the
// tab container, a list of rows with covers and texts, the navigation bar),
// the carousel's strip turned a page, and the screen's repaint of the
// carousel's rectangle (a point wider), through the desktop screen's own
// paint into a picture of the window at scale 2. Prints the median and 95th
// percentile of a turn's repaint; the idle goal (1% of a core at a turn every
// 2.5 s) leaves 25 ms a turn for everything.
#include "platform/os/Environment.h"
#include "platform/qt/DesktopScreen.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/NoisyPicture.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kWidth = 375;
constexpr double kCarouselHeight = 231.75;

ui::ImagePtr photo(int width, int height)
{
    return testing_support::noisyPicture(width, height, [](int, int) { return 255u; });
}

std::shared_ptr<ui::View> filled(const ui::Rect& frame, const ui::Color& colour)
{
    auto view = ui::View::create(frame);
    view->setBackgroundColor(colour);
    return view;
}

// The page: returns the carousel's strip.
std::shared_ptr<ui::ScrollView> buildPage(ui::Window& window)
{
    window.setBackgroundColor(ui::Color::white());
    // The first-run pages the window keeps under the tab container.
    auto guide = filled({ 0, 0, kWidth, 667 }, ui::Color::hex(0xECECEC));
    auto backdrop = ui::ImageView::create({ 0, 0, kWidth, 667 });
    backdrop->setImage(photo(750, 1334)->withScale(2));
    guide->addSubview(backdrop);
    window.addSubview(guide);
    auto tabs = filled({ 0, 0, kWidth, 667 }, ui::Color::hex(0xF5F5F5));
    window.addSubview(tabs);
    auto page = filled({ 0, 0, kWidth, 667 }, ui::Color::white());
    page->setClipsToBounds(true);
    tabs->addSubview(page);
    auto list = ui::ScrollView::create({ 0, 64, kWidth, 603 });
    list->setBackgroundColor(ui::Color::hex(0xEFEFF4));
    list->setContentSize({ kWidth, 1400 });
    page->addSubview(list);

    auto header = filled({ 0, 0, kWidth, 320 }, ui::Color::white());
    list->addSubview(header);
    auto strip = ui::ScrollView::create({ 0, 0, kWidth, kCarouselHeight });
    strip->setPagingEnabled(true);
    strip->setContentSize({ 3 * kWidth, kCarouselHeight });
    header->addSubview(strip);
    for (int i = 0; i < 3; ++i) {
        auto cell = filled({ i * kWidth, 0, kWidth, kCarouselHeight }, ui::Color::black());
        auto picture = ui::ImageView::create({ 0, 0, kWidth, kCarouselHeight });
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setImage(photo(760, 470));
        cell->addSubview(picture);
        strip->addSubview(cell);
    }
    for (int row = 0; row < 8; ++row) {
        auto cell = ui::View::create({ 0, 320 + row * 120.0, kWidth, 120 });
        auto cover = ui::ImageView::create({ 232, 10, 133, 100 });
        cover->setContentMode(ui::ContentMode::ScaleAspectFill);
        cover->setClipsToBounds(true);
        cover->setImage(photo(760, 570));
        cell->addSubview(cover);
        const char* texts[]
            = { "好饿的毛毛虫绘本共读", "二年级", "青禾实验小学", "王思雨", "点赞36", "下载99+", "评论2" };
        double y = 15;
        for (const char* text : texts) {
            auto label = ui::Label::create({ 10, y, 212, 16 });
            label->setText(text);
            label->setFont(ui::Font::systemFont(14));
            cell->addSubview(label);
            y += 14;
        }
        list->addSubview(cell);
    }
    auto bar = filled({ 0, 0, kWidth, 64 }, ui::Color::rgb(0, 0xD1, 0x86));
    auto title = ui::Label::create({ 54, 32, 267, 20 });
    title->setText("课件");
    bar->addSubview(title);
    page->addSubview(bar);
    return strip;
}

void BM_CarouselTurnRepaint(benchmark::State& state)
{
    std::string root = (std::filesystem::temp_directory_path() / "qm-bench-carousel").string();
    os::Environment env(os::Environment::Options { os::Paths::underRoot(root, QM_RESOURCES_DIR), nullptr });
    qtbackend::ensureGuiApplication();
    qtbackend::installToolkitBackend(true);
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto strip = buildPage(*window);
    window->layoutIfNeeded();

    QImage screen(750, 1334, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(2);
    {
        QPainter p(&screen);
        qtbackend::DesktopScreen::paint(p, kWidth, 667);
    }
    // The carousel's rectangle on screen, a point wider, as the screen asks for it.
    const QRect turned(-1, 63, int(kWidth) + 2, int(kCarouselHeight) + 3);
    std::vector<double> ms;
    int page = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        page = (page + 1) % 3;
        strip->setContentOffset({ page * kWidth, 0 });
        window->layoutIfNeeded();
        {
            QPainter p(&screen);
            p.setClipRect(turned);
            p.setRenderHint(QPainter::Antialiasing);
            qtbackend::DesktopScreen::paint(p, kWidth, 667);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double p50 = ms.empty() ? 0 : ms[ms.size() / 2];
    const double p95 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["p50_ms"] = p50;
    state.counters["p95_ms"] = p95;
    std::printf("carousel turn repaint: %zu turns, p50 %.3f ms, p95 %.3f ms\n", ms.size(), p50, p95);
}
BENCHMARK(BM_CarouselTurnRepaint)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
