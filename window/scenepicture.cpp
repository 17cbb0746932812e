#include "scenepicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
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

bool writePng(QGraphicsScene &scene, QSaveFile &file)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintScene(scene, painter);
    painter.end();
    QImageWriter writer(&file, "png");
    return writer.write(image);
}

bool writeSvg(QGraphicsScene &scene, QSaveFile &file)
{
    const QSize size = scene.sceneRect().size().toSize();
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Interception bench"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintScene(scene, painter);
    return painter.end() && file.error() == QFileDevice::NoError;
}

} // namespace

QString save(QGraphicsScene &scene, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QCoreApplication::translate("ScenePicture", "the name must end in .png or .svg");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const bool written = suffix == QLatin1String("png") ? writePng(scene, file)
                                                        : writeSvg(scene, file);
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason.isEmpty() ? QCoreApplication::translate("ScenePicture", "could not write it")
                                : reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace ScenePicture
