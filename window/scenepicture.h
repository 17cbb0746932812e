#ifndef SCENEPICTURE_H
#define SCENEPICTURE_H

#include <QString>

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// The scene rectangle as a picture, on the view's white, as the view shows
// it at one scene unit per pixel: PNG or SVG by the file's suffix.
namespace ScenePicture {

// Writes the picture to `path`, whole or not at all: a file already there is
// replaced only once the new one is complete. Returns an empty string on
// success, otherwise why it failed.
QString save(QGraphicsScene &scene, const QString &path);

} // namespace ScenePicture

#endif // SCENEPICTURE_H
