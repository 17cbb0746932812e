#ifndef SCENEPICTURE_H
#define SCENEPICTURE_H

#include <QString>

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// The scene rectangle as a picture, on the view's white, as the view shows
// it at one scene unit per pixel, with a caption line below it that says
// what is shown: PNG or SVG by the file's suffix.
namespace ScenePicture {

// Writes the picture to `path` as the headless programs write their outputs
// (Tool::OutputFile): a regular file, or a new one, whole or not at all,
// replaced only once the new one is complete and keeping its permissions,
// owner and group; a device (through a link too) written in place and never
// replaced. A FIFO is refused: opening it would hold the window until a
// reader came. Returns an empty string on success, otherwise why it failed.
// Without a caption the picture is the scene alone.
QString save(QGraphicsScene &scene, const QString &path, const QString &caption = QString());

// The height of the caption's band below the scene, in pixels.
constexpr int CaptionHeight = 24;

} // namespace ScenePicture

#endif // SCENEPICTURE_H
