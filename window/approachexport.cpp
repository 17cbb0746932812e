/*
 * Builds the approach CSV and writes it to a file the user picks. csv() chooses the source: a
 * replay's whole engagement, recorded afresh, or else the window's own log. save() writes the
 * bytes and returns an error text, which is empty on success. exportTo() chains the dialog, csv()
 * and save(), and shows any error.
 */
#include "approachexport.h"

#include "approachlog.h"
#include "movingpointwindow.h"
#include "outputfile.h"

#include "pursuit/run/tracecsv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace ApproachExport {

namespace {

// Free functions have no QObject::tr, so their strings are translated under the "ApproachExport"
// context.
QString tr(const char *text)
{
    return QCoreApplication::translate("ApproachExport", text);
}

} // namespace

QByteArray csv(const MovingPointWindow &window, const ApproachLog &log)
{
    // A replayed job is recorded again headless from its engagement, so the CSV covers all of it
    // and not only the part the window has run.
    if (const Pursuit::CellJob *job = window.replayedJob()) {
        return QByteArray::fromStdString(Pursuit::Run::TraceCsv::format(
                Pursuit::Run::EngagementTrace::record(*job, window.replayedEngagement())));
    }
    return log.csv(window);
}

QString save(const QByteArray &contents, const QString &path)
{
    Tool::OutputFile file(QFile::encodeName(path));
    if (!file.locate())
        return file.errorString();
    // Opening a FIFO for writing blocks until some reader opens it, so it is refused before
    // open().
    if (file.isFifo())
        return tr("it is a FIFO, which would hold the window until something read it");
    if (!file.open() || !file.commit(contents))
        return file.errorString();
    return QString();
}

void exportTo(MovingPointWindow &window, const ApproachLog &log)
{
    // The dialog asks before an existing file is replaced.
    const QString path = QFileDialog::getSaveFileName(
            &window, tr("Export approach as CSV"), QStringLiteral("approach.csv"),
            tr("CSV (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const QString error = save(csv(window, log), path);
    if (!error.isEmpty())
        QMessageBox::warning(&window, tr("Export approach as CSV"),
                             tr("%1 was not written: %2").arg(path, error));
}

} // namespace ApproachExport
