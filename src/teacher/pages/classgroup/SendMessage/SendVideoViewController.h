#pragma once

#include "SendMessageViewController.h"

// A class circle post of a text and one recorded short video (post type 2).
class SendVideoViewController : public SendMessageViewController {
public:
    std::string className() const override { return "SendVideoViewController"; }

protected:
    void viewDidLoad() override;
    bool urlsMatchMedia() const override;
};
