/*
 * Redraws a progress line in place: update goes back to the line's start with a carriage return,
 * writes the bar and erases the rest, and finish ends the line only if update has drawn. The clock
 * starts in the constructor, so the elapsed time and the estimate both count from construction.
 * line and duration depend only on their arguments.
 */
#include "progressreporter.h"

#include <unistd.h>

namespace Tool {

namespace {

constexpr int BarWidth = 30;

} // namespace

ProgressReporter::ProgressReporter(std::FILE *stream, bool enabled)
    : m_stream(stream), m_enabled(enabled)
{
    m_clock.start();
}

bool ProgressReporter::isTerminal(std::FILE *stream)
{
    // isatty returns 1 only when the descriptor is a terminal.
    return isatty(fileno(stream)) == 1;
}

void ProgressReporter::update(qint64 done, qint64 total)
{
    if (!m_enabled)
        return;
    // Carriage return, the line, and erase whatever a longer line left behind.
    const QByteArray text = '\r' + line(done, total, m_clock.elapsed()).toLocal8Bit() + "\x1b[K";
    std::fputs(text.constData(), m_stream);
    std::fflush(m_stream);
    m_drawn = true;
}

void ProgressReporter::finish()
{
    if (!m_enabled || !m_drawn)
        return;
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

QString ProgressReporter::line(qint64 done, qint64 total, qint64 elapsedMs)
{
    // A total of 0 or less counts as finished, so the bar is full and shows 100%.
    const double fraction = total > 0 ? double(done) / double(total) : 1.0;
    // With 30 cells, 2100 of 4200 is 0.5, giving 15 '#' and 15 '.'; qBound keeps a done count
    // above total or below 0 inside the bar.
    const int filled = qBound(0, int(fraction * BarWidth), BarWidth);
    QString text = QLatin1Char('[') + QString(filled, QLatin1Char('#'))
            + QString(BarWidth - filled, QLatin1Char('.')) + QLatin1Char(']')
            + QStringLiteral(" %1%  %2/%3 engagements  ")
                      .arg(int(fraction * 100), 3)
                      .arg(done)
                      .arg(total);
    if (done >= total)
        return text + QStringLiteral("done in ") + duration((elapsedMs + 500) / 1000);
    if (done <= 0)
        return text + QStringLiteral("ETA -:--");
    // The time so far, scaled by the work left over the work done: 7000 ms for 2100 of 4200 leaves
    // 7000 ms, shown as 0:07.
    const double leftMs = double(elapsedMs) * double(total - done) / double(done);
    return text + QStringLiteral("ETA ") + duration(qint64(leftMs / 1000.0 + 0.5));
}

// m:ss, or h:mm:ss from an hour on.
QString ProgressReporter::duration(qint64 seconds)
{
    const QLatin1Char zero('0');
    // For example, 3725 s gives 1:02:05 and 125 s gives 2:05.
    if (seconds >= 3600) {
        return QStringLiteral("%1:%2:%3")
                .arg(seconds / 3600)
                .arg(seconds / 60 % 60, 2, 10, zero)
                .arg(seconds % 60, 2, 10, zero);
    }
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
}

} // namespace Tool
