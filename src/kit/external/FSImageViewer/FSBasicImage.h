/*
 * Holds the state of one picture in memory and does no loading itself. An item can start with only
 * an address; its picture, size and failed flag are then set from outside through the setters,
 * which work independently of each other.
 */
#pragma once

#include "FSImage.h"

#include <memory>
#include <string>

// The plain picture item: what it was made with, a size and a failed flag.
class FSBasicImage : public FSImage {
public:
    FSBasicImage(std::string url, std::string name, ui::ImagePtr image);

    static std::shared_ptr<FSBasicImage> initWithImageURL(
        const std::string& url, const std::string& name, ui::ImagePtr image);
    static std::shared_ptr<FSBasicImage> initWithImageURL(const std::string& url, const std::string& name);
    static std::shared_ptr<FSBasicImage> initWithImageURL(const std::string& url);
    static std::shared_ptr<FSBasicImage> initWithImage(ui::ImagePtr image);
    static std::shared_ptr<FSBasicImage> initWithImage(ui::ImagePtr image, const std::string& name);

    const std::string& URL() const override { return URL_; }
    const std::string& title() const override { return title_; }
    ui::Size size() const override { return size_; }
    void setSize(ui::Size size) override { size_ = size; }
    ui::ImagePtr image() const override { return image_; }
    // Does not touch `size_`: only the constructor takes the size from the picture, so a caller
    // that sets one later must also call `setSize`.
    void setImage(ui::ImagePtr image) override { image_ = std::move(image); }
    bool didFail() const override { return failed_; }
    void setFailed(bool failed) override { failed_ = failed; }

private:
    std::string URL_;
    std::string title_;
    ui::ImagePtr image_;
    ui::Size size_;
    bool failed_ = false;
};
