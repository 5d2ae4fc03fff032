#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ui {
class ViewTimer;
}

// Plays an animated GIF frame by frame, one frame every 0.12 s, looping for
// ever, until the view is taken off its parent; it rests while it cannot be
// seen, and a picture of one frame sets no timer. A picture that cannot be read
// shows nothing.
class UIGifImageView : public ui::View {
public:
    static constexpr double kFrameInterval = 0.12;

    explicit UIGifImageView(const ui::Rect& frame = {});
    ~UIGifImageView() override;
    // A "file://" address of a GIF file.
    static std::shared_ptr<UIGifImageView> initWithFrameFileURL(const ui::Rect& frame, const std::string& fileURL);
    // A local file path.
    static std::shared_ptr<UIGifImageView> initWithFrameFilePath(const ui::Rect& frame, const std::string& filePath);
    // The bytes of a GIF file.
    static std::shared_ptr<UIGifImageView> initWithFrameData(const ui::Rect& frame, const std::string& data);
    std::string className() const override { return "UIGifImageView"; }

    // Shows the next frame.
    void play();
    std::size_t index() const { return index_; }
    std::size_t count() const { return count_; }
    bool isPlaying() const { return timer_ != nullptr; }

    void willMoveToSuperview(ui::View* newSuperview) override;

private:
    void start(ui::ImagePtr gif);
    void stop();

    ui::ImagePtr gif_;
    std::size_t index_ = 0;
    std::size_t count_ = 0;
    std::shared_ptr<ui::ViewTimer> timer_;
    bool stopped_ = false;
};
