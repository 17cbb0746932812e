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

// The whole picture: the scene, and the caption's band below it when there is one.
QSize pictureSize(const QGraphicsScene &scene, const QString &caption)
{
    QSize size = scene.sceneRect().size().toSize();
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
    font.setPixelSize(CaptionHeight - 2 * CaptionMargin);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF text = band.adjusted(CaptionMargin, 0, -CaptionMargin, 0);
    const QString shown = QFontMetricsF(font).elidedText(caption, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void paintScene(QGraphicsScene &scene, QPainter &painter, const QString &caption)
{
    const QRectF source = scene.sceneRect();
    const QRectF target(QPointF(0, 0), source.size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    scene.render(&painter, target, source);
    if (!caption.isEmpty())
        paintCaption(painter, QRectF(target.bottomLeft(), QSizeF(target.width(), CaptionHeight)),
                     caption);
}

bool writePng(QGraphicsScene &scene, QBuffer &buffer, const QString &caption)
{
    QImage image(pictureSize(scene, caption), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintScene(scene, painter, caption);
    painter.end();
    QImageWriter writer(&buffer, "png");
    return writer.write(image);
}

bool writeSvg(QGraphicsScene &scene, QBuffer &buffer, const QString &caption)
{
    const QSize size = pictureSize(scene, caption);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Interception bench"));
    generator.setDescription(caption);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintScene(scene, painter, caption);
    return painter.end();
}

// The picture's bytes in the format of `suffix`; empty when it could not be made.
QByteArray encode(QGraphicsScene &scene, const QString &suffix, const QString &caption)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = suffix == QLatin1String("png") ? writePng(scene, buffer, caption)
                                                        : writeSvg(scene, buffer, caption);
    return written ? buffer.data() : QByteArray();
}

} // namespace

QString save(QGraphicsScene &scene, const QString &path, const QString &caption)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QCoreApplication::translate("ScenePicture", "the name must end in .png or .svg");

    Tool::OutputFile file(QFile::encodeName(path));
    if (!file.locate())
        return file.errorString();
    if (file.isFifo())
        return QCoreApplication::translate("ScenePicture",
                                           "it is a FIFO, which would hold the window until "
                                           "something read it");
    if (!file.open())
        return file.errorString();
    const QByteArray picture = encode(scene, suffix, caption);
    if (picture.isEmpty())
        return QCoreApplication::translate("ScenePicture", "could not write it");
    if (!file.commit(picture))
        return file.errorString();
    return QString();
}

} // namespace ScenePicture
