#ifndef APPROACHEXPORT_H
#define APPROACHEXPORT_H

#include <QByteArray>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class ApproachLog;
class MovingPointWindow;

// File ▸ Export approach as CSV…: the approach the window shows, in the
// columns of interception-trace's CSV. A replay is written whole, byte for
// byte as interception-trace writes the same engagement; the window's own
// approach as far as it has run (ApproachLog).
namespace ApproachExport {

QByteArray csv(const MovingPointWindow &window, const ApproachLog &log);

// Writes `contents` to `path`, whole or not at all; what went wrong, or
// nothing when it was written.
QString save(const QByteArray &contents, const QString &path);

// Asks for a file and writes the CSV there; a message box says why it was
// not written.
void exportTo(MovingPointWindow &window, const ApproachLog &log);

} // namespace ApproachExport

#endif // APPROACHEXPORT_H
