/*
 * Builds the window with its workbench for tests, paused on request. Controls are reached through
 * the window's actions and status labels, found by object name.
 */
#include "workbenchfixture.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

WorkbenchFixture::WorkbenchFixture(std::uint64_t seed, bool paused)
    : WorkbenchFixture(std::make_unique<ScriptedRandomSource>(
                               std::make_unique<Pursuit::EngineRandomSource>(seed)),
                       paused)
{
}

WorkbenchFixture::WorkbenchFixture(std::unique_ptr<Pursuit::RandomSource> source, bool paused)
{
    // Read before the source is moved into the window; null for any other source type.
    random = dynamic_cast<ScriptedRandomSource *>(source.get());
    window = std::make_unique<MovingPointWindow>(std::move(source));
    workbench = new Workbench(*window);
    // Triggered only after the workbench exists, because action() aborts when no action has that
    // name.
    if (paused)
        action(QStringLiteral("pause"))->trigger();
}

bool WorkbenchFixture::showActive()
{
    window->show();
    window->activateWindow();
    // False when the window is not active within QTest's default wait.
    return QTest::qWaitForWindowActive(window.get());
}

QAction *WorkbenchFixture::action(const QString &name) const
{
    auto *found = window->findChild<QAction *>(name);
    if (!found)
        qFatal("no action %s", qPrintable(name));
    return found;
}

QLabel *WorkbenchFixture::statusField(const char *name) const
{
    // Null when the status bar has no label of that name.
    return window->statusBar()->findChild<QLabel *>(QLatin1String(name));
}

void WorkbenchFixture::steps(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        action(QStringLiteral("step"))->trigger();
}
