#pragma once

#include "LeftOutText.h"

#include "platform/ui/Painter.h"

#include <vector>

class QPainter;
class QRectF;
class QImage;

namespace qtbackend {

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
    void fillPath(const ui::Path& path, const ui::Color& color) override;
    void strokePath(const ui::Path& path, const ui::Color& color, double width) override;
    void fillRect(const ui::Rect& rect, const ui::Color& color) override;
    void drawShadow(const ui::Path& path, const ui::Color& color, ui::Size offset, double blurRadius) override;
    void drawImage(const ui::Image& image, const ui::Rect& rect) override;
    void tileImage(const ui::Image& image, const ui::Rect& rect) override;
    void drawText(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color) override;
    void beginDrawing(const ui::View& view) override { drawing_ = &view; }

    // Texts are listed in `texts` instead of drawn (null: drawn again).
    void setTextsLeftOut(std::vector<LeftOutText>* texts) { leftOut_ = texts; }

    // A QImage sharing the picture's pixels (valid while the picture lives).
    static QImage wrap(const ui::Image& image);

private:
    void leaveOut(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color);
    // Marks the texts left out so far that `area` (current coordinates) paints over.
    void paintOver(const QRectF& area);

    QPainter& p_;
    const ui::View* drawing_ = nullptr;
    std::vector<LeftOutText>* leftOut_ = nullptr;
};

} // namespace qtbackend
