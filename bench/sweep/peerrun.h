#ifndef PEERRUN_H
#define PEERRUN_H

// The sweep benchmark's peers: the default sweep written as a user would
// write it in Python instead (bench/peers/), one compiled by numba into a
// parallel loop, one in numpy lockstep. Each runs as a child process of the
// first python3 on PATH that has the modules it needs, and reports the ticks
// it ran and the wall and CPU time they took, its compilation left out.

#include <QList>
#include <QString>
#include <QStringList>

namespace PeerRun {

struct PeerResult
{
    QString name;    // "numba" or "numpy"
    QString note;    // why it did not run; empty when it ran
    bool failed = false; // it started but gave no result (not merely skipped)
    int threads = 0;
    qint64 ticks = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0; // the whole process's, every thread's

    bool ran() const { return note.isEmpty(); }
    double perSecond() const { return wallSeconds > 0 ? ticks / wallSeconds : 0.0; }
    double perCpuSecond() const { return cpuSeconds > 0 ? ticks / cpuSeconds : 0.0; }
};

// Both peers, one after the other, with `engagements` per cell on the first
// `cells` cells of the default grid (0: all of them).
QList<PeerResult> runPeers(int engagements, int cells = 0);

// The per-CPU-second rate of the peer called `name`; 0 when it did not run.
double perCpuSecond(const QList<PeerResult> &results, const QString &name);

// `rate` over the numba peer's rate per CPU second, as the table prints it:
// "-" when that peer did not run.
QString ratioToNumba(const QList<PeerResult> &results, double rate);

// The peers' rows of the engines' table (engine, lanes, 1 thread, all cores,
// per CPU second, vs scalar, all cores / (cores x 1 thread), vs numba), and
// below the table a line for each peer that did not run.
void printRows(const QList<PeerResult> &results, double scalarPerCpuSecond);
void printNotes(const QList<PeerResult> &results, qint64 engineTicks);

// Whether a peer started and failed: the benchmark then exits non-zero, so
// that its smoke run catches a broken peer (a skipped one passes).
bool anyFailed(const QList<PeerResult> &results);

// The result line a peer prints, "peer=numba threads=2 ... cpu_s=12.0", read
// into `result`; false when a field is missing or malformed.
bool parseResultLine(const QString &line, PeerResult *result);

} // namespace PeerRun

#endif // PEERRUN_H
