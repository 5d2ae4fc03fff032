#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// "素材": four tiles for the video, audio, picture and story libraries; each
// opens the product's web page that says the library is being built.
class MaterialViewController : public BaseViewController {
public:
    static constexpr const char* kConstructingPath = "/1/html?htmlType=constructing";

    std::string className() const override { return "MaterialViewController"; }

    void openVideo();
    void openAudio();
    void openPicture();
    void openStory();

    // The tiles in the order video, audio, picture, story.
    const std::vector<std::shared_ptr<ui::View>>& tiles() const { return tiles_; }

protected:
    void viewDidLoad() override;

private:
    void setupFormView();

    std::vector<std::shared_ptr<ui::View>> tiles_;
};
