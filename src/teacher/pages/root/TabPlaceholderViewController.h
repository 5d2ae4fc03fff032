#pragma once

#include "shared/view/BCTabSubViewController.h"

#include <string>

// Stands for the root page of a tab whose page is not part of this build
// yet: an empty tab-root page carrying the tab's title.
// FIXME: goes once the insurance list exists.
class TabPlaceholderViewController : public BCTabSubViewController {
public:
    explicit TabPlaceholderViewController(std::string title);

protected:
    void viewDidLoad() override;

private:
    std::string pageTitle_;
};
