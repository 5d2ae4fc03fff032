#include "MaterialViewController.h"

#include "kit/constant/AppSettings.h"
#include "platform/os/WeakSelf.h"
#include "shared/pages/web/WebpageViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

#include <functional>

namespace {

void openConstructing(const std::shared_ptr<ui::ViewController>& from, const std::string& title)
{
    WebpageViewController::openUrl(
        from, AppSettings::current().webHost + MaterialViewController::kConstructingPath, title);
}

} // namespace

void MaterialViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("素材");
    setupFormView();
}

void MaterialViewController::setupFormView()
{
    const double width = view()->bounds().size.width;
    const double height = view()->bounds().size.height;
    const double left = (width - 200) / 3;
    const double right = (width - 200) / 3 * 2 + 100;
    const double top = height / 6;
    const double lower = height / 6 * 2 + 100;
    struct Tile {
        ui::Point origin;
        ui::Color colour;
        const char* label;
        void (MaterialViewController::*open)();
    };
    const Tile tiles[] = {
        { { left, top }, ui::Color { 0, 1, 1 }, "视频库", &MaterialViewController::openVideo },
        { { right, top }, ui::Color::red(), "音频库", &MaterialViewController::openAudio },
        { { left, lower }, ui::Color::green(), "图片库", &MaterialViewController::openPicture },
        { { right, lower }, ui::Color { 1, 0, 1 }, "故事库", &MaterialViewController::openStory },
    };
    for (const Tile& tile : tiles) {
        auto box = ui::View::create({ tile.origin.x, tile.origin.y, 100, 100 });
        box->setBackgroundColor(tile.colour);
        box->layer().cornerRadius = 20;
        box->setClipsToBounds(true);
        auto open = tile.open;
        box->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            os::bindWeak(this, [open](MaterialViewController& self, ui::GestureRecognizer&) { (self.*open)(); })));
        view()->addSubview(box);
        tiles_.push_back(box);
        auto label = ui::Label::create({ tile.origin.x, tile.origin.y + 110, 100, 50 });
        label->setText(tile.label);
        label->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(label);
    }
}

void MaterialViewController::openVideo()
{
    openConstructing(sharedController(), "我的视频");
}

void MaterialViewController::openAudio()
{
    openConstructing(sharedController(), "我的音频");
}

void MaterialViewController::openPicture()
{
    openConstructing(sharedController(), "我的图片");
}

void MaterialViewController::openStory()
{
    openConstructing(sharedController(), "我的故事");
}
