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

void paintScene(QGraphicsScene &scene, QPainter &painter)
{
    const QRectF source = scene.sceneRect();
    const QRectF target(QPointF(0, 0), source.size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    scene.render(&painter, target, source);
}

bool writePng(QGraphicsScene &scene, QBuffer &buffer)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintScene(scene, painter);
    painter.end();
    QImageWriter writer(&buffer, "png");
    return writer.write(image);
}

bool writeSvg(QGraphicsScene &scene, QBuffer &buffer)
{
    const QSize size = scene.sceneRect().size().toSize();
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Interception bench"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintScene(scene, painter);
    return painter.end();
}

// The picture's bytes in the format of `suffix`; empty when it could not be made.
QByteArray encode(QGraphicsScene &scene, const QString &suffix)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = suffix == QLatin1String("png") ? writePng(scene, buffer)
                                                        : writeSvg(scene, buffer);
    return written ? buffer.data() : QByteArray();
}

} // namespace

QString save(QGraphicsScene &scene, const QString &path)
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
    const QByteArray picture = encode(scene, suffix);
    if (picture.isEmpty())
        return QCoreApplication::translate("ScenePicture", "could not write it");
    if (!file.commit(picture))
        return file.errorString();
    return QString();
}

} // namespace ScenePicture
