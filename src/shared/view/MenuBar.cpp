#include "MenuBar.h"

#include "PulldownMenu.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "platform/os/WeakSelf.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

MenuBar::MenuBar(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
}

std::shared_ptr<MenuBar> MenuBar::create(const ui::Rect& frame)
{
    return std::make_shared<MenuBar>(frame);
}

void MenuBar::setMenus(const std::vector<std::string>& menus)
{
    menus_ = menus;
    if (menus.empty())
        return;
    double width = bounds().size.width / double(menus.size());
    double height = bounds().size.height;
    double x = 0;
    auto weakSelf = os::weakSelf(this);
    for (std::size_t i = 0; i < menus.size(); ++i) {
        if (i > 0) {
            auto separator = ui::View::create(
                { x, height * 0.25, ViewUtil::lineThicknessForScale(ui::Screen::scale()), height * 0.5 });
            separator->setBackgroundColor(*UIColorORV::fromString("#d7d7d7"));
            addSubview(separator);
        }
        auto menu = PulldownMenu::create({ x, 0, width, height });
        menu->setTag(int(i));
        menu->setTitle(menus[i]);
        std::weak_ptr<PulldownMenu> weakMenu = menu;
        UIViewMisc::setTapGesture(*menu, {}, [weakSelf, weakMenu](ui::GestureRecognizer&) {
            auto self = weakSelf.lock();
            auto tapped = weakMenu.lock();
            if (self && tapped)
                self->onTouch(*tapped);
        });
        addSubview(menu);
        x += width;
    }
}

void MenuBar::onTouch(ui::View& view)
{
    auto* menu = dynamic_cast<PulldownMenu*>(&view);
    if (!menu)
        return;
    menu->setStatus(PulldownMenu::Open);
    if (menuBlock_)
        menuBlock_(menu->tag());
}

std::shared_ptr<PulldownMenu> MenuBar::getMenu(int index)
{
    for (auto& sub : subviews()) {
        auto menu = std::dynamic_pointer_cast<PulldownMenu>(sub);
        if (menu && menu->tag() == index)
            return menu;
    }
    return nullptr;
}

void MenuBar::setStatus(int status, int index)
{
    if (auto menu = getMenu(index))
        menu->setStatus(status);
}

void MenuBar::setTitle(const std::string& title, int index)
{
    if (auto menu = getMenu(index))
        menu->setTitle(title);
}

void MenuBar::revertTitle(int index)
{
    if (auto menu = getMenu(index))
        menu->revertTitle();
}

std::string MenuBar::getTitle(int index)
{
    auto menu = getMenu(index);
    return menu ? menu->title() : std::string();
}
