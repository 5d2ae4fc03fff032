#include "TabPlaceholderViewController.h"

TabPlaceholderViewController::TabPlaceholderViewController(std::string title)
    : pageTitle_(std::move(title))
{
}

void TabPlaceholderViewController::viewDidLoad()
{
    BCTabSubViewController::viewDidLoad();
    setTitle(pageTitle_);
}
