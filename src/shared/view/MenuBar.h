#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PulldownMenu;

// A bar of pull-down menu titles side by side. A tap opens the menu (status
// 2) and hands its index to `MenuBlock`; the owner shows its own list and
// then sets the menu's status and title.
class MenuBar : public ui::View {
public:
    using MenuBlock = std::function<void(int index)>;

    explicit MenuBar(const ui::Rect& frame = {});
    static std::shared_ptr<MenuBar> create(const ui::Rect& frame = {});
    std::string className() const override { return "MenuBar"; }

    // Adds one menu per text; the bar is meant to be given its menus once.
    void setMenus(const std::vector<std::string>& menus);
    const std::vector<std::string>& menus() const { return menus_; }
    void setMenuBlock(MenuBlock block) { menuBlock_ = std::move(block); }
    const MenuBlock& menuBlock() const { return menuBlock_; }

    // Each of these does nothing when no menu has that index.
    void setStatus(int status, int index);
    void setTitle(const std::string& title, int index);
    void revertTitle(int index);
    // "" when no menu has that index.
    std::string getTitle(int index);
    std::shared_ptr<PulldownMenu> getMenu(int index);

    // The tap handler of the menus.
    void onTouch(ui::View& view);

private:
    std::vector<std::string> menus_;
    MenuBlock menuBlock_;
};
