/*
 * Draws one picture through a single cairo context onto either an image surface (PNG) or an SVG
 * surface that streams into m_bytes, and returns its bytes. The constructor checks the size, makes
 * the surface and context, fixes the font options and paints the background white. The drawing
 * methods set the source or pen, build a path and fill or stroke it. Both formats collect bytes
 * through the static append() callback into m_bytes: PNG when encoded() writes it, SVG as cairo
 * writes the document. For SVG, encoded() drops the context and finishes the surface, so it comes
 * after all drawing.
 */
#include "canvas.h"

#include <cairo-svg.h>

#include <QStringList>

#include <cmath>
#include <cstdint>

namespace Tool {

namespace {

const char *const FontFamily = "DejaVu Sans";
constexpr int HatchSpacing = 8;
constexpr double Pi = 3.14159265358979323846;

} // namespace

Canvas::Canvas(Format format, QSize size) : m_format(format), m_size(size)
{
    // An empty or oversized size leaves both handles empty, so isValid() reports false.
    if (!fits(size))
        return;
    if (format == Format::Png) {
        // RGB24 has no alpha, so the white fill at the end of the constructor is the background.
        m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width(), size.height()));
    } else {
        // The canvas itself is the closure, so append() fills this object's m_bytes; copying is
        // deleted, which keeps that pointer valid.
        m_surface.reset(cairo_svg_surface_create_for_stream(&Canvas::append, this, size.width(),
                                                            size.height()));
        cairo_svg_surface_set_document_unit(m_surface.get(), CAIRO_SVG_UNIT_PX);
    }
    // cairo returns an error surface rather than null, so a failed surface is caught here and
    // leaves the context empty.
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS)
        return;
    m_context.reset(cairo_create(m_surface.get()));

    // Grey antialiasing and outlines as they are, without hinting: the text
    // looks the same in every picture and on every machine.
    const Cairo::FontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_context.get(), options.get());
    setFont(13);

    fillRect(QRectF(0, 0, size.width(), size.height()), Colour{255, 255, 255});
}

bool Canvas::fits(QSize size)
{
    // The sides are checked first, then the area: 16384 by 4096 is exactly 67108864 pixels and
    // fits, while 16384 by 4097 does not.
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxSide
            && size.height() <= MaxSide
            && (long long)(size.width()) * size.height() <= MaxPixels;
}

bool Canvas::isValid() const
{
    // A cairo error is sticky on the context, so a call that fails while drawing also makes the
    // canvas invalid.
    return m_context && cairo_status(m_context.get()) == CAIRO_STATUS_SUCCESS;
}

cairo_status_t Canvas::append(void *closure, const unsigned char *data, unsigned int length)
{
    // Always reports success, so cairo never stops writing part way.
    static_cast<Canvas *>(closure)->m_bytes.append(reinterpret_cast<const char *>(data),
                                                   qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

QByteArray Canvas::encoded()
{
    if (!isValid())
        return {};
    if (m_format == Format::Png) {
        // Cleared first so that calling encoded() twice does not return the PNG twice.
        m_bytes.clear();
        // Flushed so that drawing still pending reaches the image before it is written.
        cairo_surface_flush(m_surface.get());
        if (cairo_surface_write_to_png_stream(m_surface.get(), &Canvas::append, this)
            != CAIRO_STATUS_SUCCESS)
            return {};
        return m_bytes;
    }
    // The SVG surface writes its document as it finishes.
    m_context.reset();
    cairo_surface_finish(m_surface.get());
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return svgWithTitle();
}

// cairo writes no title: it goes first inside the root element.
QByteArray Canvas::svgWithTitle() const
{
    if (m_title.isEmpty())
        return m_bytes;
    // The title goes right after the '>' closing the root start tag; without a root tag the result
    // is empty rather than untitled.
    const qsizetype root = m_bytes.indexOf("<svg");
    const qsizetype inside = root < 0 ? -1 : m_bytes.indexOf('>', root);
    if (inside < 0)
        return {};
    QByteArray document = m_bytes;
    // Escaped so that a '<' or '&' in the title keeps the document well formed.
    document.insert(inside + 1, "\n<title>" + m_title.toHtmlEscaped().toUtf8() + "</title>");
    return document;
}

void Canvas::setAntialias(bool on)
{
    // Affects shapes only; text keeps the grey antialiasing set in the constructor's font options.
    cairo_set_antialias(m_context.get(), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Canvas::setSource(const Colour &colour)
{
    // The channels scale from 0–255 to cairo's 0–1; alpha passes unchanged, so it is a fraction
    // already.
    cairo_set_source_rgba(m_context.get(), colour.red / 255.0, colour.green / 255.0,
                          colour.blue / 255.0, colour.alpha);
}

void Canvas::setPen(const Pen &pen)
{
    cairo_t *cr = m_context.get();
    setSource(pen.colour);
    cairo_set_line_width(cr, pen.width);
    // Dots need round caps, so dotted forces them even without round.
    const bool round = pen.round || pen.dotted;
    cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_BEVEL);
    if (pen.dotted) {
        // Dashes of no length, which round caps draw as dots.
        const double dots[] = {0, 3 * pen.width};
        // With width 2, the pattern is 0 on and 6 off: zero-length dashes 6 apart, each capped
        // into a dot 2 across.
        cairo_set_dash(cr, dots, 2, 0);
        return;
    }
    // Dashes of four widths and gaps of two.
    const double dashes[] = {4 * pen.width, 2 * pen.width};
    // A count of 0 turns dashing off, so a plain pen does not keep the previous pen's dashes;
    // width 1.5 dashed gives 6 on, 3 off.
    cairo_set_dash(cr, dashes, pen.dashed ? 2 : 0, 0);
}

void Canvas::path(const std::vector<QPointF> &points)
{
    cairo_t *cr = m_context.get();
    // With no current point, cairo treats the first line_to as a move, so the path starts at the
    // first point; no points make an empty path.
    cairo_new_path(cr);
    for (const QPointF &point : points)
        cairo_line_to(cr, point.x(), point.y());
}

void Canvas::fillRect(const QRectF &rect, const Colour &colour)
{
    cairo_t *cr = m_context.get();
    setSource(colour);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

void Canvas::strokeRect(const QRectF &rect, const Pen &pen)
{
    cairo_t *cr = m_context.get();
    setPen(pen);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_stroke(cr);
}

void Canvas::hatchRect(const QRectF &rect, const Colour &colour)
{
    // One tile of the hatching, repeated from the picture's corner.
    const Cairo::Surface tile(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, HatchSpacing, HatchSpacing));
    // Direct pixel access needs a flush before and mark_dirty after.
    cairo_surface_flush(tile.get());
    unsigned char *data = cairo_image_surface_get_data(tile.get());
    // A failed surface has no data, and the hatching is skipped.
    if (!data)
        return;
    const int stride = cairo_image_surface_get_stride(tile.get());
    // ARGB32 stores premultiplied colour in native 32-bit words with alpha on top: red 200 at
    // alpha 0.5 becomes 100, and alpha 0.5 becomes 128.
    const auto premultiplied = [&colour](int channel) {
        return std::uint32_t(std::lround(channel * colour.alpha));
    };
    const std::uint32_t ink = std::uint32_t(std::lround(255 * colour.alpha)) << 24
            | premultiplied(colour.red) << 16 | premultiplied(colour.green) << 8
            | premultiplied(colour.blue);
    for (int y = 0; y < HatchSpacing; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(data + y * stride);
        // Only pixels with x + y = 7 are inked, from (7,0) to (0,7), a diagonal rising to the
        // right; tiles side by side join into continuous lines.
        for (int x = 0; x < HatchSpacing; ++x)
            row[x] = x + y == HatchSpacing - 1 ? ink : 0;
    }
    cairo_surface_mark_dirty(tile.get());
    const Cairo::Pattern pattern(cairo_pattern_create_for_surface(tile.get()));
    // Repeating from the user-space origin ties the lines to the picture, not to the rectangle,
    // and nearest filtering keeps them one pixel sharp.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);

    cairo_t *cr = m_context.get();
    cairo_set_source(cr, pattern.get());
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

void Canvas::fillVerticalGradient(const QRectF &rect,
                                  const std::vector<std::pair<double, Colour>> &stops)
{
    // Running from bottom to top puts offset 0 at the bottom edge.
    const Cairo::Pattern gradient(
            cairo_pattern_create_linear(rect.left(), rect.bottom(), rect.left(), rect.top()));
    for (const auto &[offset, colour] : stops) {
        cairo_pattern_add_color_stop_rgba(gradient.get(), offset, colour.red / 255.0,
                                          colour.green / 255.0, colour.blue / 255.0, colour.alpha);
    }
    cairo_t *cr = m_context.get();
    cairo_set_source(cr, gradient.get());
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

void Canvas::line(const QPointF &from, const QPointF &to, const Pen &pen)
{
    polyline({from, to}, pen);
}

void Canvas::polyline(const std::vector<QPointF> &points, const Pen &pen)
{
    setPen(pen);
    path(points);
    cairo_stroke(m_context.get());
}

void Canvas::fillPolygon(const std::vector<QPointF> &points, const Colour &colour)
{
    setSource(colour);
    path(points);
    // Closing joins the last point back to the first.
    cairo_close_path(m_context.get());
    cairo_fill(m_context.get());
}

void Canvas::fillCircle(const QPointF &centre, double radius, const Colour &colour)
{
    cairo_t *cr = m_context.get();
    setSource(colour);
    // A fresh path keeps a leftover current point from being joined to the start of the arc.
    cairo_new_path(cr);
    cairo_arc(cr, centre.x(), centre.y(), radius, 0, 2 * Pi);
    cairo_fill(cr);
}

void Canvas::strokeCircle(const QPointF &centre, double radius, const Pen &pen)
{
    cairo_t *cr = m_context.get();
    setPen(pen);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x(), centre.y(), radius, 0, 2 * Pi);
    // Closing the circle joins its ends, so no cap is drawn at the seam.
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void Canvas::setFont(double pixelSize, bool bold)
{
    cairo_select_font_face(m_context.get(), FontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_context.get(), pixelSize);
}

double Canvas::textWidth(const QString &text) const
{
    cairo_text_extents_t extents;
    // The advance, not the ink width, so trailing spaces count; it is where the next text would
    // start.
    cairo_text_extents(m_context.get(), text.toUtf8().constData(), &extents);
    return extents.x_advance;
}

double Canvas::lineHeight() const
{
    cairo_font_extents_t extents;
    cairo_font_extents(m_context.get(), &extents);
    // Ascent plus descent, leaving out the font's extra line gap.
    return extents.ascent + extents.descent;
}

void Canvas::text(const QPointF &origin, const QString &text, const Colour &colour)
{
    cairo_t *cr = m_context.get();
    setSource(colour);
    cairo_move_to(cr, origin.x(), origin.y());
    cairo_show_text(cr, text.toUtf8().constData());
    // Drops the current point that show_text leaves at the end of the text, so the next path does
    // not start there.
    cairo_new_path(cr);
}

void Canvas::text(const QRectF &box, Horizontal horizontal, Vertical vertical,
                  const QString &text, const Colour &colour)
{
    cairo_font_extents_t font;
    cairo_font_extents(m_context.get(), &font);
    const double width = textWidth(text);
    double x = box.left();
    // In a box from x 10 and 100 wide, text 40 wide starts at 40 when centred and at 70 when
    // right-aligned; wider text starts left of the box.
    if (horizontal == Horizontal::Centre)
        x += (box.width() - width) / 2;
    else if (horizontal == Horizontal::Right)
        x = box.right() - width;
    double top = box.top();
    // For a box from 0 and 30 high, with ascent 12 and descent 3, the top becomes 7.5 and the
    // baseline 19.5.
    if (vertical == Vertical::Middle)
        top += (box.height() - (font.ascent + font.descent)) / 2;
    this->text(QPointF(x, top + font.ascent), text, colour);
}

std::vector<QString> Canvas::wrapped(const QString &text, double width) const
{
    std::vector<QString> lines;
    QString line;
    // Runs of spaces count as one, and other whitespace stays inside words.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A single word wider than `width` still gets a line of its own, because a line is only
        // broken when it already holds a word.
        if (!line.isEmpty() && textWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.push_back(line);
    return lines;
}

void Canvas::wrappedText(const QRectF &box, Vertical vertical, const QString &text,
                         const Colour &colour)
{
    const std::vector<QString> lines = wrapped(text, box.width());
    const double height = lineHeight();
    double top = box.top();
    if (vertical == Vertical::Middle)
        top += (box.height() - height * double(lines.size())) / 2;
    for (const QString &line : lines) {
        this->text(QRectF(box.left(), top, box.width(), height), Horizontal::Left, Vertical::Top,
                   line, colour);
        top += height;
    }
}

void Canvas::save()
{
    // cairo saves the whole state, so restore() also brings back the source, pen and font.
    cairo_save(m_context.get());
}

void Canvas::restore()
{
    cairo_restore(m_context.get());
}

void Canvas::translate(const QPointF &by)
{
    cairo_translate(m_context.get(), by.x(), by.y());
}

void Canvas::rotate(double degrees)
{
    // Degrees become radians, so 90 is π/2; with y pointing down, a positive angle turns
    // clockwise.
    cairo_rotate(m_context.get(), degrees * Pi / 180);
}

} // namespace Tool
