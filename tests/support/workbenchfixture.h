#ifndef WORKBENCHFIXTURE_H
#define WORKBENCHFIXTURE_H

#include "movingpointwindow.h"
#include "scriptedrandomsource.h"
#include "workbench.h"

#include "pursuit/randomsource.h"

#include <QString>

#include <cstdint>
#include <memory>

QT_BEGIN_NAMESPACE
class QAction;
class QLabel;
QT_END_NAMESPACE

// A window with the workbench, as the window's tests drive it: drawing from
// a script that falls back on a generator seeded with `seed` (or from a
// random source of the test's own), and paused before it is shown unless
// asked to run.
class WorkbenchFixture
{
public:
    explicit WorkbenchFixture(std::uint64_t seed, bool paused = true);
    explicit WorkbenchFixture(std::unique_ptr<Pursuit::RandomSource> random, bool paused = true);

    // Shown and active, so that the keys reach the window's shortcuts.
    bool showActive();
    // The action of that object name; the test stops when there is none.
    QAction *action(const QString &name) const;
    // The status bar's field of that object name.
    QLabel *statusField(const char *name) const;
    // Runs `ticks` single steps, as `.` does while paused.
    void steps(int ticks);

    ScriptedRandomSource *random = nullptr; // null with a source of the test's own
    std::unique_ptr<MovingPointWindow> window;
    Workbench *workbench = nullptr; // the window's child
};

#endif // WORKBENCHFIXTURE_H
