#pragma once

#include "AffineTransform.h"
#include "Color.h"
#include "Geometry.h"
#include "Image.h"
#include "Path.h"
#include "Responder.h"

#include "platform/os/WeakSelf.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class GestureRecognizer;
class Painter;

// How a view (an image view above all) fits its content into its bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Which margins and sizes follow the superview's size (bit values as on the phone: 34 = width + bottom margin).
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// The drawing properties of a view beyond its colour: rounded corners, border,
// shadow, a mask outline and fixed contents (a picture such as a GIF frame).
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::black();
    Color shadowColor = Color::black();
    double shadowOpacity = 0;
    Size shadowOffset { 0, -3 };
    double shadowRadius = 3;
    std::optional<Path> shadowPath;
    // Only what lies inside the mask is drawn and takes touches.
    std::optional<Path> mask;
    ImagePtr contents;
    double contentsScale = 1;
};

// A rectangle on screen with subviews. Superviews own their subviews; the
// superview pointer is borrowed. Geometry follows the phone: `frame` is in the
// superview's coordinates, `bounds` in the view's own (its origin scrolls the
// content), and the transform applies around the centre.
class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    static std::shared_ptr<View> create(const Rect& frame = {});
    // The class name shown in tree dumps.
    virtual std::string className() const { return "View"; }
    // Salient state for tree dumps ("hidden alpha=0.5 tag=3 text=\"OK\""); subclasses append theirs.
    virtual std::string debugState() const;
    std::shared_ptr<View> sharedFromThis() { return os::sharedSelf(this); }
    std::weak_ptr<View> weakFromThis() { return os::weakSelf(this); }

    // --- Geometry
    // The bounding box of the transformed view in the superview.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return { boundsOrigin_, frame_.size }; }
    void setBounds(const Rect& bounds);
    Point center() const { return frame_.center(); }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // --- Appearance
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    // The layer to change: corners, border, shadow, mask and contents may
    // draw anywhere, so taking it to change counts as a change the screen
    // was not told of. Readers take the const one.
    Layer& layer();
    const Layer& layer() const { return layer_; }

    // --- Identity
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first) with `tag`.
    View* viewWithTag(int tag);
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }

    // --- Interaction
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }
    // While this view tracks a touch, no other view receives one.
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }

    // --- Hierarchy
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds on top; a view in another superview moves here.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(std::size_t i, std::size_t j);
    void removeFromSuperview();
    // True for this view itself too.
    bool isDescendantOf(const View* view) const;
    // The topmost ancestor (this view when it has no superview).
    View* rootView();
    const View* rootView() const;
    // Windows say so; `window()` is the nearest ancestor that is one.
    virtual bool isWindow() const { return false; }
    View* window() const;

    // Hooks around moves in the tree.
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(View* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // --- Layout
    // Positions subviews; the default applies nothing (autoresizing happens on resize).
    virtual void layoutSubviews();
    // Asks for `layoutSubviews` on the next layout pass (the next turn of the run loop).
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs the pending layout of this view and its subtree now.
    void layoutIfNeeded();
    // The size that suits the content within `size`; the default keeps the current size.
    virtual Size sizeThatFits(Size size) const;
    // Resizes to `sizeThatFits(bounds.size)`, keeping the origin.
    void sizeToFit();
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // --- Drawing
    // Custom content, in bounds coordinates, above the background and below subviews.
    virtual void draw(Painter& painter, const Rect& rect);
    // Whether that content covers all of the bounds with opaque pixels, so
    // nothing drawn before it there shows.
    virtual bool drawsOpaquely() const { return false; }
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // --- Coordinates (nullptr means the root, which is the window when there is one)
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    // A point in the superview's coordinates to this view's, and back.
    Point pointFromSuperview(Point point) const;
    Point pointToSuperview(Point point) const;

    // --- Hit testing
    // The deepest visible, interactive view under `point` (own coordinates):
    // hidden views, alpha below 0.01 and views without interaction are skipped,
    // and a subview is only hit inside its superview's bounds.
    virtual View* hitTest(Point point, const Event* event = nullptr);
    virtual bool pointInside(Point point, const Event* event = nullptr) const;

    // --- Gestures
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // --- Responder chain: the owning controller when set, else the superview.
    Responder* nextResponder() const override;
    void setOwningResponder(std::weak_ptr<Responder> responder) { owningResponder_ = std::move(responder); }
    // Resigns the first responder when it is this view or inside it.
    bool endEditing(bool force);

    // --- Animation. Model values change at once; the completion runs on the
    // run loop once the duration (plus delay) has passed.
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, std::function<void()> changes, Completion completion = {});
    static void animate(double duration, AnimationCurve curve, std::function<void()> changes,
        Completion completion = {}, double delay = 0);
    static void performWithoutAnimation(const std::function<void()>& changes);
    // The global switch: off, completions run on the next turn of the loop.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // True while the `changes` of an animation run.
    static bool isInsideAnimation();

protected:
    // A subclass reports that its content needs a new layout or size.
    void invalidateIntrinsicContentSize() { setNeedsLayout(); }
    // Whether the view's own content (a picture that does not fit) draws
    // beyond its bounds while it does not clip.
    virtual bool drawsBeyondBounds() const { return false; }

private:
    void sizeChanged(Size oldSize);
    void autoresize(View& child, Size oldSize, Size newSize);
    void attach(std::shared_ptr<View> view, std::size_t index);
    void notifyWillMoveToWindow(View* window);
    void notifyDidMoveToWindow();
    void layoutTree();
    std::size_t indexOf(const View* view) const;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    std::weak_ptr<Responder> owningResponder_;

    Rect frame_; // the untransformed frame; centre and size
    Point boundsOrigin_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    bool opaque_ = true;
    bool clipsToBounds_ = false;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool autoresizesSubviews_ = true;
    unsigned autoresizingMask_ = AutoresizingNone;
    int tag_ = 0;
    Color backgroundColor_ = Color::clear();
    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Layer layer_;
    std::string accessibilityIdentifier_;
};

} // namespace ui
