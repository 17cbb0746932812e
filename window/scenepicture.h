#ifndef SCENEPICTURE_H
#define SCENEPICTURE_H

#include <QString>

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// The scene rectangle as a picture, on the view's white, as the view shows
// it at one scene unit per pixel: PNG or SVG by the file's suffix.
namespace ScenePicture {

// Writes the picture to `path` as the headless programs write their outputs
// (Tool::OutputFile): a regular file, or a new one, whole or not at all,
// replaced only once the new one is complete and keeping its permissions,
// owner and group; a device (through a link too) written in place and never
// replaced. A FIFO is refused: opening it would hold the window until a
// reader came. Returns an empty string on success, otherwise why it failed.
QString save(QGraphicsScene &scene, const QString &path);

} // namespace ScenePicture

#endif // SCENEPICTURE_H
