#include "platform/ui/ViewRenderer.h"

#include "platform/qt/QtPainter.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Painter.h"
#include "platform/ui/View.h"
#include "support/EnvironmentTest.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui;

class ViewRendererTest : public testing_support::EnvironmentTest {
protected:
    ViewRendererTest() { qtbackend::ensureGuiApplication(); }
};

// Hands every call to the Qt painter it wraps and counts the fills that
// reach it. Told not to leave anything out, it answers that no fill is on
// whole pixels, so every background is filled as it was always.
class CountingPainter final : public Painter {
public:
    CountingPainter(Painter& inner, bool mayLeaveOut)
        : inner_(inner)
        , mayLeaveOut_(mayLeaveOut)
    {
    }

    int fills = 0;

    void beginDrawing(const View& view) override { inner_.beginDrawing(view); }
    void save() override { inner_.save(); }
    void restore() override { inner_.restore(); }
    void concat(const AffineTransform& t) override { inner_.concat(t); }
    void setOpacity(double opacity) override { inner_.setOpacity(opacity); }
    void clipRect(const Rect& rect) override { inner_.clipRect(rect); }
    void clipPath(const Path& path) override { inner_.clipPath(path); }
    void fillPath(const Path& path, const Color& color) override { inner_.fillPath(path, color); }
    void strokePath(const Path& path, const Color& color, double width) override
    {
        inner_.strokePath(path, color, width);
    }
    void fillRect(const Rect& rect, const Color& color) override
    {
        ++fills;
        inner_.fillRect(rect, color);
    }
    bool fillsWholePixels(const Rect& rect) const override { return mayLeaveOut_ && inner_.fillsWholePixels(rect); }
    void drawShadow(const Path& path, const Color& color, Size offset, double blurRadius) override
    {
        inner_.drawShadow(path, color, offset, blurRadius);
    }
    void drawImage(const Image& image, const Rect& rect) override { inner_.drawImage(image, rect); }
    void tileImage(const Image& image, const Rect& rect) override { inner_.tileImage(image, rect); }
    void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) override
    {
        inner_.drawText(text, rect, font, color);
    }

private:
    Painter& inner_;
    bool mayLeaveOut_;
};

struct Drawn {
    QImage image;
    int fills = 0;
};

Drawn draw(View& root, double scale, bool mayLeaveOut)
{
    const Rect f = root.frame();
    Drawn out;
    out.image = QImage(
        int(std::ceil(f.width() * scale)), int(std::ceil(f.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    out.image.setDevicePixelRatio(scale);
    // A colour no view uses shows through wherever nothing was drawn.
    out.image.fill(QColor(0x12, 0x34, 0x56));
    QPainter qp(&out.image);
    qtbackend::QtPainter qt(qp);
    CountingPainter counting(qt, mayLeaveOut);
    ViewRenderer::paint(root, counting);
    out.fills = counting.fills;
    return out;
}

std::shared_ptr<View> filled(const Rect& frame, const Color& color)
{
    auto view = View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A picture of `width` x `height` pixels, no two neighbours alike, opaque
// unless `clearPixel` names one to make clear; made known to be opaque or not.
ImagePtr picture(int width, int height, bool knownOpaque, int clearPixel = -1)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    if (clearPixel >= 0)
        pixels[std::size_t(clearPixel)] = 0;
    return knownOpaque ? Image::createOpaque(width, height, 2, std::move(pixels))
                       : Image::create(width, height, 2, std::move(pixels));
}

std::shared_ptr<ImageView> pictured(const Rect& frame, ImagePtr image, ContentMode mode = ContentMode::ScaleToFill)
{
    auto view = ImageView::create(frame);
    view->setImage(std::move(image));
    view->setContentMode(mode);
    return view;
}

// A background drawn over entirely by opaque views drawn after it is left
// out, and the picture is the same pixel for pixel; one that would show
// anywhere, even as a blended edge pixel, is filled. Each case builds on a
// white root of 40 x 30 points; the count is of fills left out at scale 2
// (every case's edges are on whole pixels there).
TEST_F(ViewRendererTest, BackgroundsUnderOpaqueViewsAreLeftOutWithTheSamePicture)
{
    const Color red = Color::red();
    const Rect all { 0, 0, 40, 30 };
    struct Case {
        std::string name;
        std::function<void(View& root)> build;
        int leftOut;
    };
    const std::vector<Case> cases {
        { "a child over all of it", [&](View& r) { r.addSubview(filled(all, red)); }, 1 },
        { "a child past its edges by a quarter point",
            [&](View& r) {
                r.addSubview(filled({ -0.25, -0.25, 40.5, 30.5 }, red));
            },
            1 },
        { "a grandchild over all of it through a clear child",
            [&](View& r) {
                auto clear = View::create(all);
                clear->addSubview(filled(all, red));
                r.addSubview(clear);
            },
            1 },
        { "a child covering under an opaque grandchild",
            [&](View& r) {
                auto child = filled(all, Color::blue());
                child->addSubview(filled(all, red));
                r.addSubview(child);
            },
            2 },
        { "a later sibling over an earlier one",
            [&](View& r) {
                r.addSubview(filled({ 5, 5, 10, 10 }, Color::blue()));
                r.addSubview(filled({ 0, 0, 20, 20 }, red));
            },
            1 },
        { "an earlier sibling under a later one",
            [&](View& r) {
                r.addSubview(filled({ 0, 0, 20, 20 }, red));
                r.addSubview(filled({ 5, 5, 10, 10 }, Color::blue()));
            },
            0 },
        { "a scrolled root and a child over what it shows",
            [&](View& r) {
                r.setBounds({ 0, 10, 40, 30 });
                r.addSubview(filled({ 0, 10, 40, 30 }, red));
            },
            1 },
        { "a scrolled root and a child over what it showed",
            [&](View& r) {
                r.setBounds({ 0, 10, 40, 30 });
                r.addSubview(filled(all, red));
            },
            0 },
        { "a translucent child",
            [&](View& r) {
                auto child = filled(all, red);
                child->setAlpha(0.5);
                r.addSubview(child);
            },
            0 },
        { "a child of a translucent colour", [&](View& r) { r.addSubview(filled(all, red.withAlpha(0.5))); }, 0 },
        { "a rounded child",
            [&](View& r) {
                auto child = filled(all, red);
                child->layer().cornerRadius = 4;
                r.addSubview(child);
            },
            0 },
        { "a child a point short",
            [&](View& r) {
                r.addSubview(filled({ 1, 0, 39, 30 }, red));
            },
            0 },
        { "a turned child",
            [&](View& r) {
                auto child = filled(all, red);
                child->setTransform(AffineTransform::rotation(0.1));
                r.addSubview(child);
            },
            0 },
        { "a hidden child",
            [&](View& r) {
                auto child = filled(all, red);
                child->setHidden(true);
                r.addSubview(child);
            },
            0 },
        { "a translucent root",
            [&](View& r) {
                r.setAlpha(0.6);
                r.addSubview(filled(all, red));
            },
            0 },
        { "an opaque picture over all of it", [&](View& r) { r.addSubview(pictured(all, picture(80, 60, true))); }, 1 },
        { "an opaque picture stretched over all of it",
            [&](View& r) { r.addSubview(pictured(all, picture(7, 5, true))); }, 1 },
        { "an opaque picture filling it past its edges",
            [&](View& r) { r.addSubview(pictured(all, picture(30, 10, true), ContentMode::ScaleAspectFill)); }, 1 },
        { "an opaque picture fitted inside it",
            [&](View& r) { r.addSubview(pictured(all, picture(30, 10, true), ContentMode::ScaleAspectFit)); }, 0 },
        { "a picture not known to be opaque", [&](View& r) { r.addSubview(pictured(all, picture(80, 60, false))); },
            0 },
        { "a picture with a clear pixel", [&](View& r) { r.addSubview(pictured(all, picture(80, 60, false, 100))); },
            0 },
        { "an opaque stretchable picture",
            [&](View& r) { r.addSubview(pictured(all, picture(20, 20, true)->stretchable(4, 4))); }, 0 },
        { "a root off whole pixels",
            [&](View& r) {
                r.setFrame({ 0, 0, 40.3, 30 });
                r.addSubview(filled({ 0, 0, 40.3, 30 }, red));
            },
            0 },
    };
    for (const auto& c : cases) {
        for (double scale : { 1.0, 1.5, 2.0 }) {
            auto root = filled(all, Color::white());
            c.build(*root);
            const Drawn every = draw(*root, scale, false);
            const Drawn lean = draw(*root, scale, true);
            EXPECT_TRUE(lean.image == every.image) << c.name << " at scale " << scale;
            if (scale == 2.0)
                EXPECT_EQ(every.fills - lean.fills, c.leftOut) << c.name;
        }
    }
}

// A picture known to be opaque is drawn as Qt draws opaque pictures (a
// copy, not a blend), with the pixels of the same picture not known to be
// opaque: at its size, stretched, shrunk and off whole pixels.
TEST_F(ViewRendererTest, OpaquePicturesDrawTheSamePixelsAsAnyPicture)
{
    const std::vector<Rect> places { { 0, 0, 40, 30 }, { 0, 0, 17, 11 }, { 3.3, 2.7, 33.1, 21.9 }, { -5, -5, 50, 40 } };
    for (const Rect& place : places) {
        for (double scale : { 1.0, 1.5, 2.0 }) {
            QImage drawn[2];
            for (bool known : { false, true }) {
                auto root = filled({ 0, 0, 40, 30 }, Color::white());
                root->addSubview(pictured(place, picture(80, 60, known)));
                drawn[known] = draw(*root, scale, false).image;
            }
            EXPECT_TRUE(drawn[0] == drawn[1]) << toString(place) << " at scale " << scale;
        }
    }
}

} // namespace
