#ifndef SCENEPICTURE_H
#define SCENEPICTURE_H

#include <QColor>
#include <QRectF>
#include <QString>

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// A rectangle of the scene as a picture, as the view shows it at one scene
// unit per pixel: PNG or SVG by the file's suffix. The scene's rectangle is
// white, as in the view; where the picture reaches past it (an approach
// that left the scene) the plane outside is shaded, as a zoomed view shades
// it. An SVG's coordinates are the scene's own: its view box is the rectangle.
// A caption, when there is one, is a line on a band below the rectangle
// that says what is shown.
namespace ScenePicture {

// The shade of the plane outside the scene.
QColor outsideColour();

// Writes the picture to `path` as the headless programs write their outputs
// (Tool::OutputFile): a regular file, or a new one, whole or not at all,
// replaced only once the new one is complete and keeping its permissions,
// owner and group; a device (through a link too) written in place and never
// replaced. A FIFO is refused: opening it would hold the window until a
// reader came. Returns an empty string on success, otherwise why it failed.
// `area`, in whole scene units, is what the picture shows; the scene's
// rectangle when it is null. Without a caption the picture is the area alone.
QString save(QGraphicsScene &scene, const QString &path, const QRectF &area = QRectF(),
             const QString &caption = QString());

// The height of the caption's band below the picture's area, in pixels.
constexpr int CaptionHeight = 24;

} // namespace ScenePicture

#endif // SCENEPICTURE_H
