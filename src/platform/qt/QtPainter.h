#pragma once

#include "LeftOutText.h"

#include "platform/ui/Painter.h"

#include <optional>
#include <vector>

class QPainter;
class QRectF;
class QImage;

namespace qtbackend {

class ScaledPictures;

// The toolkit's painter over a QPainter (a window or an offscreen image).
class QtPainter final : public ui::Painter {
public:
    explicit QtPainter(QPainter& painter);
    ~QtPainter() override;

    void save() override;
    void restore() override;
    void concat(const ui::AffineTransform& t) override;
    void setOpacity(double opacity) override;
    void clipRect(const ui::Rect& rect) override;
    void clipPath(const ui::Path& path) override;
    std::optional<ui::Rect> clipBounds() const override;
    void fillPath(const ui::Path& path, const ui::Color& color) override;
    void strokePath(const ui::Path& path, const ui::Color& color, double width) override;
    void fillRect(const ui::Rect& rect, const ui::Color& color) override;
    bool fillsWholePixels(const ui::Rect& rect) const override;
    void drawShadow(const ui::Path& path, const ui::Color& color, ui::Size offset, double blurRadius) override;
    void drawImage(const ui::Image& image, const ui::Rect& rect) override;
    void tileImage(const ui::Image& image, const ui::Rect& rect) override;
    void drawText(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color) override;
    void beginDrawing(const ui::View& view) override { drawing_ = &view; }

    // Texts are listed in `texts` instead of drawn (null: drawn again).
    void setTextsLeftOut(std::vector<LeftOutText>* texts) { leftOut_ = texts; }
    // Pictures drawn at another size than their own are scaled through
    // `pictures` (null: scaled at every draw).
    void setScaledPictures(ScaledPictures* pictures) { pictures_ = pictures; }

    // A QImage sharing the picture's pixels (valid while the picture lives).
    static QImage wrap(const ui::Image& image);

private:
    void leaveOut(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color);
    // Marks the texts left out so far that `area` (current coordinates) paints over.
    void paintOver(const QRectF& area);
    // Whether anything drawn inside `area` (current coordinates) can show.
    bool mayShow(const ui::Rect& area) const;

    // Draws `image` (its pixels as `pixels`) into `target` from a picture
    // scaled once for its device size; false when it is not kept.
    bool drawScaled(const ui::Image& image, const QImage& pixels, const QRectF& target);

    QPainter& p_;
    const ui::View* drawing_ = nullptr;
    ScaledPictures* pictures_ = nullptr;
    std::vector<LeftOutText>* leftOut_ = nullptr;
};

} // namespace qtbackend
