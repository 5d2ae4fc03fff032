#pragma once

#include "SendMessageViewController.h"

// A class circle post of a text and up to nine pictures (post type 1).
class SendPhotoViewController : public SendMessageViewController {
public:
    static constexpr int kMaxPictures = 9;
    std::string className() const override { return "SendPhotoViewController"; }

protected:
    void viewDidLoad() override;
};
