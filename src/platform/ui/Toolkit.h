#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Responder;
class TextLayoutCache;
class TextMeasurer;
class View;

// The toolkit's per-environment state: the animation switch, the first
// responder, text measurement, and the pending layout pass.
class Toolkit {
public:
    Toolkit();
    ~Toolkit();

    // The toolkit of the current environment.
    static Toolkit& current();

    bool animationsEnabled() const { return animationsEnabled_; }
    void setAnimationsEnabled(bool on) { animationsEnabled_ = on; }

    Responder* firstResponder() const;
    void setFirstResponder(Responder* responder);

    TextMeasurer& measurer();
    // Replacing the measurer lets go of every layout the old one made.
    void setMeasurer(std::shared_ptr<TextMeasurer> measurer);
    TextLayoutCache& layoutCache();

    // Asks for a layout pass of `root`'s tree on the next turn of the run loop.
    void scheduleLayout(View& root);
    // Lays out every tree that asked for it (the run loop calls this).
    void runLayoutPass();

    // The screen that shows the trees asks to hear when something may look
    // different, so it paints only then instead of on a clock.
    void setFrameRequestHandler(std::function<void()> handler) { frameRequest_ = std::move(handler); }
    void requestFrame()
    {
        if (frameRequest_)
            frameRequest_();
    }

private:
    bool animationsEnabled_ = true;
    std::weak_ptr<Responder> firstResponder_;
    Responder* firstResponderRaw_ = nullptr;
    std::shared_ptr<TextMeasurer> measurer_;
    std::unique_ptr<TextLayoutCache> layoutCache_;
    std::vector<std::weak_ptr<View>> layoutRoots_;
    bool layoutPosted_ = false;
    std::function<void()> frameRequest_;
};

} // namespace ui
