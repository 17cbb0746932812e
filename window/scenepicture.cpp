#include "scenepicture.h"

#include "outputfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

namespace ScenePicture {

namespace {

// Paints `area` of the scene in its own coordinates.
void paintScene(QGraphicsScene &scene, QPainter &painter, const QRectF &area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inside = area & scene.sceneRect();
    if (inside != area)
        painter.fillRect(area, outsideColour());
    painter.fillRect(inside, Qt::white);
    scene.render(&painter, area, area);
}

bool writePng(QGraphicsScene &scene, const QRectF &area, QBuffer &buffer)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    paintScene(scene, painter, area);
    painter.end();
    QImageWriter writer(&buffer, "png");
    return writer.write(image);
}

bool writeSvg(QGraphicsScene &scene, const QRectF &area, QBuffer &buffer)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(area.size().toSize());
    generator.setViewBox(area);
    generator.setTitle(QStringLiteral("Interception bench"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintScene(scene, painter, area);
    return painter.end();
}

// The picture's bytes in the format of `suffix`; empty when it could not be made.
QByteArray encode(QGraphicsScene &scene, const QRectF &area, const QString &suffix)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = suffix == QLatin1String("png") ? writePng(scene, area, buffer)
                                                        : writeSvg(scene, area, buffer);
    return written ? buffer.data() : QByteArray();
}

} // namespace

QColor outsideColour()
{
    return QColor(0xd8, 0xd8, 0xd8);
}

QString save(QGraphicsScene &scene, const QString &path, const QRectF &area)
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
    const QByteArray picture =
            encode(scene, area.isNull() ? scene.sceneRect() : area.toAlignedRect(), suffix);
    if (picture.isEmpty())
        return QCoreApplication::translate("ScenePicture", "could not write it");
    if (!file.commit(picture))
        return file.errorString();
    return QString();
}

} // namespace ScenePicture
