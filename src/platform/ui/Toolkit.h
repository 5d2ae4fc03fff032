#pragma once

#include "Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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
    // Lays out every tree that asked for it (the run loop calls this). A
    // pass that finds nothing left to lay out changed nothing on screen.
    void runLayoutPass();
    // A view ran its layout (counted, so a pass knows whether it did anything).
    void viewLaidOut() { ++viewsLaidOut_; }
    std::size_t viewsLaidOut() const { return viewsLaidOut_; }

    // The screen that shows the trees asks to hear when something may look
    // different, so it paints only then instead of on a clock; `area` (in
    // the window's points) is what changed, none for the whole screen.
    using FrameRequestHandler = std::function<void(const std::optional<Rect>& area)>;
    void setFrameRequestHandler(FrameRequestHandler handler) { frameRequest_ = std::move(handler); }
    void requestFrame(const std::optional<Rect>& area = std::nullopt)
    {
        if (frameRequest_)
            frameRequest_(area);
    }

    // Whether the screen shows the window at all (a minimised or wholly
    // covered window shows nothing): what only animates a picture rests
    // while it does not. Shown again, the screen paints the whole window.
    bool isScreenShown() const { return screenShown_; }
    void setScreenShown(bool shown);
    // A view can be seen: the screen shows its window, and inside that
    // window nothing above it (itself included) is hidden or transparent and
    // it lies within the window's bounds.
    bool isVisibleOnWindow(const View& view) const;
    // `wake` runs once, the next time `view` is drawn: what rests while the
    // view cannot be seen goes on from there. It runs inside drawing, so it
    // may schedule work but never ask for a frame.
    void wakeWhenDrawn(const View& view, std::function<void()> wake);
    // The renderer says `view` was drawn.
    void viewDrawn(const View& view)
    {
        if (!drawnWaiters_.empty())
            runDrawnWaiters(view);
    }

    // While the screen paints, a view that asks to be drawn or laid out again
    // would ask for frame after frame and keep an idle window awake: such an
    // ask is not passed on but counted, with the class of the last view that
    // made it, and a debug build logs it as an error once per class.
    class DrawingScope {
    public:
        explicit DrawingScope(Toolkit& toolkit)
            : toolkit_(toolkit)
        {
            ++toolkit_.drawingDepth_;
        }
        ~DrawingScope() { --toolkit_.drawingDepth_; }
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;

    private:
        Toolkit& toolkit_;
    };
    // A task of the run loop that changed nothing on screen but what it
    // asked to redraw itself (a spinner's step) says so, so the screen
    // repaints only that instead of the whole window after the turn.
    void markTaskRedrawOnly() { ++redrawOnlyTasks_; }
    // How many tasks said so since the last call (the screen's loop driver
    // asks around each turn).
    std::size_t takeRedrawOnlyTasks() { return std::exchange(redrawOnlyTasks_, 0); }

    // A descriptor's handler or an alarm of the run loop that only kept the
    // books of its I/O (a connection closed while idle, bytes gathered for a
    // worker) says so while it runs: what it did cannot show on the screen.
    void markServedQuietly() { ++quietServes_; }
    // How many said so since the last call (the screen's loop driver asks
    // around the descriptors it serves).
    std::size_t takeQuietServes() { return std::exchange(quietServes_, 0); }

    // What a piece of work changed on screen. While a watch lives, a view in
    // a window that moves, resizes, shows, hides, fades, turns, gains or
    // loses a subview, starts or stops clipping, takes another tint, has its
    // layer taken to change, or draws past its edges before or after a
    // change counts as a change the screen was not told of. A view that asks
    // to be drawn again (its own rectangle) and a layout request (whose pass
    // asks for its own frame) have told it already. Main thread.
    class ChangeWatch {
    public:
        ChangeWatch();
        ~ChangeWatch();
        ChangeWatch(const ChangeWatch&) = delete;
        ChangeWatch& operator=(const ChangeWatch&) = delete;
        bool sawUntoldChange() const { return untoldChanges_ != start_; }

    private:
        std::uint64_t start_;
    };
    // `view` changed beyond the rectangle it asks to be drawn again (the
    // view setters and a picture spilling over an unclipped view say so).
    static void viewChangedUntold(const View& view)
    {
        if (changeWatches_ > 0)
            noteUntoldChange(view);
    }

    // Runs `work` as the whole of a run-loop task whose views ask for what
    // they change (a picture handed over, a player's frame or event, a
    // watchdog's check): unless it changed something the screen was not
    // told of, the turn repaints only the rectangles asked for.
    static void runTold(const std::function<void()>& work);

    bool isDrawing() const { return drawingDepth_ > 0; }
    void askedWhileDrawing(const View& view, const char* what);
    int asksWhileDrawing() const { return asksWhileDrawing_; }
    const std::string& lastAskWhileDrawing() const { return lastAskWhileDrawing_; }

private:
    void runDrawnWaiters(const View& view);
    static void noteUntoldChange(const View& view);
    static inline constinit int changeWatches_ = 0;
    static inline constinit std::uint64_t untoldChanges_ = 0;

    struct DrawnWaiters {
        std::weak_ptr<const Responder> view;
        std::vector<std::function<void()>> wakes;
    };

    bool animationsEnabled_ = true;
    std::weak_ptr<Responder> firstResponder_;
    Responder* firstResponderRaw_ = nullptr;
    std::shared_ptr<TextMeasurer> measurer_;
    std::unique_ptr<TextLayoutCache> layoutCache_;
    std::vector<std::weak_ptr<View>> layoutRoots_;
    bool layoutPosted_ = false;
    std::size_t viewsLaidOut_ = 0;
    FrameRequestHandler frameRequest_;
    bool screenShown_ = true;
    std::unordered_map<const View*, DrawnWaiters> drawnWaiters_;
    std::size_t redrawOnlyTasks_ = 0;
    std::size_t quietServes_ = 0;
    int drawingDepth_ = 0;
    int asksWhileDrawing_ = 0;
    std::string lastAskWhileDrawing_;
    std::unordered_set<std::string> reportedAsks_;
};

} // namespace ui
