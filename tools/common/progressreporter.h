#ifndef PROGRESSREPORTER_H
#define PROGRESSREPORTER_H

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace Tool {

// A progress bar with an estimate of the time left, redrawn in place on one
// line of a terminal. Disabled, it writes nothing at all.
class ProgressReporter
{
public:
    ProgressReporter(std::FILE *stream, bool enabled);

    // Whether `stream` is a terminal (a pipe or a file gets no progress bar).
    static bool isTerminal(std::FILE *stream);

    void update(qint64 done, qint64 total);
    // Leaves the last state on its line and ends the line.
    void finish();

    // e.g. "[##########..........]  50%  2100/4200 engagements  ETA 0:07"
    static QString line(qint64 done, qint64 total, qint64 elapsedMs);

private:
    static QString duration(qint64 seconds);

    std::FILE *m_stream;
    bool m_enabled;
    bool m_drawn = false;
    QElapsedTimer m_clock;
};

} // namespace Tool

#endif // PROGRESSREPORTER_H
