#ifndef CANVAS_H
#define CANVAS_H

#include "cairohandles.h"
#include "colour.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

namespace Tool {

// A picture drawn with cairo, as a PNG or an SVG document, white to begin
// with: filled and outlined shapes, a hatched fill, a vertical gradient, and
// text in DejaVu Sans measured and laid out in boxes. Lengths are in pixels
// (an SVG pixel is a CSS pixel). Text is drawn with fixed font options,
// whatever the machine's font configuration says, so that the same picture
// comes out everywhere. No picture is larger than MaxSide pixels a side or
// MaxPixels in all; a canvas asked for more is invalid and encodes nothing.
// Draw only on a valid canvas.
class Canvas
{
public:
    static constexpr int MaxSide = 16384;
    static constexpr long long MaxPixels = 64LL * 1024 * 1024;

    enum class Format { Png, Svg };
    enum class Horizontal { Left, Centre, Right };
    enum class Vertical { Top, Middle };

    // How a line is drawn.
    struct Pen
    {
        Colour colour;
        double width = 1;
        bool dashed = false;
        bool round = false; // round caps and joins, else square caps and bevelled joins
        bool dotted = false; // round dots three widths apart, instead of dashes
    };

    Canvas(Format format, QSize size);
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // Whether the size is within the bounds and cairo made the picture.
    static bool fits(QSize size);
    bool isValid() const;
    QSize size() const { return m_size; }

    // The picture encoded; empty when the canvas is invalid or encoding
    // fails. Ends the drawing.
    QByteArray encoded();
    // With Format::Svg: a <title> element for the document.
    void setTitle(const QString &title) { m_title = title; }

    // Shapes are drawn smoothly unless this turns it off.
    void setAntialias(bool on);
    void fillRect(const QRectF &rect, const Colour &colour);
    void strokeRect(const QRectF &rect, const Pen &pen);
    // Diagonal lines rising to the right every 8 pixels, 1 pixel wide,
    // aligned to the picture and not to the rectangle.
    void hatchRect(const QRectF &rect, const Colour &colour);
    // `stops` from the bottom of `rect` (0) to its top (1).
    void fillVerticalGradient(const QRectF &rect, const std::vector<std::pair<double, Colour>> &stops);
    void line(const QPointF &from, const QPointF &to, const Pen &pen);
    void polyline(const std::vector<QPointF> &points, const Pen &pen);
    void fillPolygon(const std::vector<QPointF> &points, const Colour &colour);
    void fillCircle(const QPointF &centre, double radius, const Colour &colour);
    void strokeCircle(const QPointF &centre, double radius, const Pen &pen);

    void setFont(double pixelSize, bool bold = false);
    double textWidth(const QString &text) const;
    // A line's height: the font's ascent and descent.
    double lineHeight() const;
    // Text with its baseline starting at `origin`.
    void text(const QPointF &origin, const QString &text, const Colour &colour);
    // One line of text aligned in `box` (and free to spill out of it).
    void text(const QRectF &box, Horizontal horizontal, Vertical vertical, const QString &text,
              const Colour &colour);
    // Text wrapped at spaces into lines no wider than `box`, left-aligned.
    void wrappedText(const QRectF &box, Vertical vertical, const QString &text,
                     const Colour &colour);
    // The lines of `text` wrapped at spaces to `width`, for text aligned
    // otherwise.
    std::vector<QString> wrapped(const QString &text, double width) const;

    // The drawing's coordinate system, as a stack.
    void save();
    void restore();
    void translate(const QPointF &by);
    void rotate(double degrees);

private:
    static cairo_status_t append(void *closure, const unsigned char *data, unsigned int length);
    void setSource(const Colour &colour);
    void setPen(const Pen &pen);
    void path(const std::vector<QPointF> &points);
    QByteArray svgWithTitle() const;

    Format m_format;
    QSize m_size;
    QString m_title;
    QByteArray m_bytes; // what cairo's SVG surface wrote
    Cairo::Surface m_surface;
    Cairo::Context m_context;
};

} // namespace Tool

#endif // CANVAS_H
