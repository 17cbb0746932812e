/*
 * Renders a rectangle of a graphics scene, with an optional caption band below it, into PNG or SVG
 * bytes in memory, then hands them to an output file. save() checks the suffix, locates and opens
 * the file, encodes the picture, and commits only once encoding gave bytes. encode() picks the
 * writer, and both writers share paintScene() for the drawing. Returned strings give the reason
 * for a failure; an empty string means success.
 */
#include "scenepicture.h"

#include "outputfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

namespace ScenePicture {

namespace {

// Room left of the caption's text and above and below its line, in pixels.
constexpr int CaptionMargin = 6;

// The whole picture: `area`, and the caption's band below it when there is one.
QSizeF pictureSize(const QRectF &area, const QString &caption)
{
    QSizeF size = area.size();
    if (!caption.isEmpty())
        size.rheight() += CaptionHeight;
    return size;
}

void paintCaption(QPainter &painter, const QRectF &band, const QString &caption)
{
    painter.fillRect(band, Qt::white);
    painter.setPen(QPen(Qt::lightGray, 1));
    // Half a pixel down: the rule stays off the scene's last row.
    const qreal rule = band.top() + 0.5;
    painter.drawLine(QPointF(band.left(), rule), QPointF(band.right(), rule));
    QFont font = painter.font();
    // The text fills the band less its margins: 24 minus twice 6 gives 12 pixels.
    font.setPixelSize(CaptionHeight - 2 * CaptionMargin);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF text = band.adjusted(CaptionMargin, 0, -CaptionMargin, 0);
    // Text wider than the band less its margins ends in an ellipsis.
    const QString shown = QFontMetricsF(font).elidedText(caption, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// Paints `area` of the scene in its own coordinates, and the caption's band
// below it when there is one.
void paintScene(QGraphicsScene &scene, QPainter &painter, const QRectF &area,
                const QString &caption)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inside = area & scene.sceneRect();
    // The shade goes under the whole area only when part of it lies outside the scene; the inside
    // is then painted white over it.
    if (inside != area)
        painter.fillRect(area, outsideColour());
    painter.fillRect(inside, Qt::white);
    // Source and target are the same rectangle, so the scene is drawn at one unit per pixel in the
    // painter's coordinates.
    scene.render(&painter, area, area);
    if (!caption.isEmpty())
        paintCaption(painter, QRectF(area.bottomLeft(), QSizeF(area.width(), CaptionHeight)),
                     caption);
}

bool writePng(QGraphicsScene &scene, const QRectF &area, const QString &caption,
              QBuffer &buffer)
{
    QImage image(pictureSize(area, caption).toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Moves the area's top left corner to the image's pixel (0, 0).
    painter.translate(-area.topLeft());
    paintScene(scene, painter, area, caption);
    // The painter must finish before the image is encoded.
    painter.end();
    QImageWriter writer(&buffer, "png");
    return writer.write(image);
}

bool writeSvg(QGraphicsScene &scene, const QRectF &area, const QString &caption,
              QBuffer &buffer)
{
    const QSizeF size = pictureSize(area, caption);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size.toSize());
    // The view box starts at the area's corner, so scene coordinates need no translation here.
    generator.setViewBox(QRectF(area.topLeft(), size));
    generator.setTitle(QStringLiteral("Interception bench"));
    generator.setDescription(caption);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintScene(scene, painter, area, caption);
    return painter.end();
}

// The picture's bytes in the format of `suffix`; empty when it could not be made.
QByteArray encode(QGraphicsScene &scene, const QRectF &area, const QString &caption,
                  const QString &suffix)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // save() admits only png and svg, so anything other than png here is svg.
    const bool written = suffix == QLatin1String("png") ? writePng(scene, area, caption, buffer)
                                                        : writeSvg(scene, area, caption, buffer);
    return written ? buffer.data() : QByteArray();
}

} // namespace

QColor outsideColour()
{
    return QColor(0xd8, 0xd8, 0xd8);
}

QString save(QGraphicsScene &scene, const QString &path, const QRectF &area,
             const QString &caption)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QCoreApplication::translate("ScenePicture", "the name must end in .png or .svg");

    Tool::OutputFile file(QFile::encodeName(path));
    if (!file.locate())
        return file.errorString();
    // Checked before open(), since opening a FIFO is what would wait for a reader.
    if (file.isFifo())
        return QCoreApplication::translate("ScenePicture",
                                           "it is a FIFO, which would hold the window until "
                                           "something read it");
    if (!file.open())
        return file.errorString();
    // Rounds outward to whole units: (0.5, 0.5, 10 × 10) becomes (0, 0, 11 × 11).
    const QRectF shown = area.isNull() ? scene.sceneRect() : QRectF(area.toAlignedRect());
    const QByteArray picture = encode(scene, shown, caption, suffix);
    // Nothing is committed when encoding failed.
    if (picture.isEmpty())
        return QCoreApplication::translate("ScenePicture", "could not write it");
    if (!file.commit(picture))
        return file.errorString();
    return QString();
}

} // namespace ScenePicture
