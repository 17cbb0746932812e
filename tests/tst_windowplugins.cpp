// Plugins in the window, driven as a user drives it: "Load plugin…" in the
// Law menu and its file dialog; a plugin that does not load is a message box
// and the window goes on as it was; one that loads adds its laws and targets
// to the menus, where they fly X and move P; the search path's plugins load
// as the window starts, and one that does not load is named in the status bar.
// A plugin stays loaded for the life of the process: the slots run in the
// order written, the search path's first.

#include "movingpointwindow.h"
#include "workbench.h"

#include "pursuit/celljob.h"
#include "pursuit/registry.h"
#include "pursuit/run/matchup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const char *const PathVariable = "INTERCEPTION_BENCH_PLUGIN_PATH";

struct Bench
{
    Bench()
    {
        window = std::make_unique<MovingPointWindow>();
        workbench = new Workbench(*window);
        action("pause")->trigger();
    }

    QAction *action(const QString &name) const
    {
        return window->findChild<QAction *>(name);
    }

    // The object names of the actions of the menu titled `title` ("&Law").
    QStringList menuActions(const QString &title) const
    {
        QStringList names;
        const QList<QMenu *> menus = window->findChildren<QMenu *>();
        for (const QMenu *menu : menus) {
            if (menu->title() != title)
                continue;
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator() && !action->menu())
                    names.append(action->objectName());
            }
        }
        return names;
    }

    // Runs `act`; the text of the message box it shows, if it shows one,
    // which is then closed.
    QString messageOf(const std::function<void()> &act)
    {
        QString message;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            message = box->text();
            box->accept();
        });
        watch.start();
        act();
        return message;
    }

    // Chooses `path` in the dialog of "Load plugin…"; the text of the
    // message box that follows, if one does.
    QString loadFromTheMenu(const QString &path)
    {
        return messageOf([&] {
            QTimer::singleShot(0, window.get(), [&] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectFile(path);
                QTest::keyClick(dialog, Qt::Key_Return);
                if (dialog->isVisible())
                    dialog->reject(); // it took no file
            });
            action(QStringLiteral("load-plugin"))->trigger();
        });
    }

    std::unique_ptr<MovingPointWindow> window;
    Workbench *workbench = nullptr; // the window's child
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestWindowPlugins : public QObject
{
    Q_OBJECT

private slots:
    void searchPathProblemInTheStatusBar();
    void refusedPluginLeavesTheMenus_data();
    void refusedPluginLeavesTheMenus();
#ifdef PLUGIN_FILE
    void loadedPluginJoinsTheMenus();
    void nameTakenRefused();
#endif
#ifdef NEAR_PLUGIN_FILE
    void pluginLawFliesAtItsDefaults();
#endif
};

void TestWindowPlugins::searchPathProblemInTheStatusBar()
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("libtext.so")), "no plugin\n");
    qputenv(PathVariable, folder.path().toLocal8Bit());
    Bench bench;
    qunsetenv(PathVariable);
    const QString message = bench.window->statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QLatin1String(PathVariable)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("libtext.so")), qPrintable(message));
    QCOMPARE(bench.menuActions(QStringLiteral("&Law")),
             (QStringList{"law-lead", "law-pn", "load-plugin"}));
}

void TestWindowPlugins::refusedPluginLeavesTheMenus_data()
{
    QTest::addColumn<QString>("file"); // in a scratch folder
    QTest::newRow("missing") << "absent.so";
    QTest::newRow("no plugin") << "text.so";
#ifdef PLUGIN_FILE
    QTest::newRow("cut short") << "cut.so";
#endif
}

void TestWindowPlugins::refusedPluginLeavesTheMenus()
{
    QFETCH(QString, file);
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("text.so")), "no plugin\n");
#ifdef PLUGIN_FILE
    // A plugin half copied: the loader must not map past its end.
    QFile library(QStringLiteral(PLUGIN_FILE));
    QVERIFY(library.open(QIODevice::ReadOnly));
    writeFile(folder.filePath(QStringLiteral("cut.so")), library.read(4096));
#endif
    Bench bench;
    bench.window->show();
    const QStringList laws = bench.menuActions(QStringLiteral("&Law"));
    const QStringList targets = bench.menuActions(QStringLiteral("&Target"));

    // A file the dialog cannot choose, by the workbench's own call.
    const QString path = folder.filePath(file);
    const QString message = QFile::exists(path)
            ? bench.loadFromTheMenu(path)
            : bench.messageOf([&] { QVERIFY(!bench.workbench->loadPlugin(path)); });
    QVERIFY2(message.contains(folder.filePath(file)), qPrintable(message));
    QCOMPARE(bench.menuActions(QStringLiteral("&Law")), laws);
    QCOMPARE(bench.menuActions(QStringLiteral("&Target")), targets);
    QVERIFY(bench.window->isVisible());
}

#ifdef PLUGIN_FILE

void TestWindowPlugins::loadedPluginJoinsTheMenus()
{
    Bench bench;
    bench.window->show();
    QCOMPARE(bench.loadFromTheMenu(QStringLiteral(PLUGIN_FILE)), QString());
    QCOMPARE(bench.menuActions(QStringLiteral("&Law")),
             (QStringList{"law-lead", "law-pn", "law-deviated", "load-plugin"}));
    QCOMPARE(bench.menuActions(QStringLiteral("&Target")),
             (QStringList{"target-drift", "target-weave", "target-jink", "target-step"}));

    // The plugin's law and target fly X and move P.
    bench.action(QStringLiteral("law-deviated"))->trigger();
    bench.action(QStringLiteral("target-step"))->trigger();
    QCOMPARE(bench.window->law(), Pursuit::findLaw("deviated")->id);
    QCOMPARE(bench.window->target(), Pursuit::findTarget("step")->id);
    QVERIFY(bench.action(QStringLiteral("law-deviated"))->isChecked());
    QVERIFY(!bench.action(QStringLiteral("law-lead"))->isChecked());
    // A replay is of the present law and target, the plugin's too.
    const Pursuit::CellJob replay = bench.window->replayJob(1, 0, std::nullopt);
    QCOMPARE(replay.law, bench.window->law());
    QCOMPARE(replay.target, bench.window->target());
    const QPointF start = bench.window->current_pos_x;
    for (int i = 0; i < 5; ++i)
        bench.action(QStringLiteral("step"))->trigger();
    QVERIFY(bench.window->current_pos_x != start);

    // A window made after the load lists them from the start.
    Bench later;
    QVERIFY(later.action(QStringLiteral("law-deviated")));
    QVERIFY(later.action(QStringLiteral("target-step")));
}

void TestWindowPlugins::nameTakenRefused()
{
    // Another file with the names of the plugin loaded above.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("libcopy.so"));
    QVERIFY(QFile::copy(QStringLiteral(PLUGIN_FILE), copy));
    Bench bench;
    bench.window->show();
    const QStringList laws = bench.menuActions(QStringLiteral("&Law"));
    const QString message = bench.loadFromTheMenu(copy);
    QVERIFY2(message.contains(copy), qPrintable(message));
    QCOMPARE(bench.menuActions(QStringLiteral("&Law")), laws);
}

#endif // PLUGIN_FILE

#ifdef NEAR_PLUGIN_FILE

void TestWindowPlugins::pluginLawFliesAtItsDefaults()
{
    Bench bench;
    QCOMPARE(bench.loadFromTheMenu(QStringLiteral(NEAR_PLUGIN_FILE)), QString());
    bench.action(QStringLiteral("law-deviated-near"))->trigger();
    // Its near_range is 300 by default; a replay of the window's approach
    // and of an envelope's cell fly that, not 0.
    const Pursuit::CellJob replay = bench.window->replayJob(1, 0, std::nullopt);
    QCOMPARE(replay.law, Pursuit::findLaw("deviated-near")->id);
    QCOMPARE(replay.params.law.values[0], 300.0);
    const Pursuit::CellJob cell =
            bench.window->replayJob(1, 0, MovingPointWindow::StartHeights{0, 0});
    QCOMPARE(cell.params.law.values[0], 300.0);
    // A matchup of the law and a target, its parameters not given.
    const Pursuit::Run::Matchup matchup{Pursuit::findLaw("deviated-near"),
                                        &Pursuit::Run::Matchup::standardTarget(), {}};
    QCOMPARE(matchup.lawParams.values[0], 300.0);
    QVERIFY(matchup.lawAtDefaults());
    Pursuit::Run::Matchup chosen;
    chosen.setLaw(*Pursuit::findLaw("deviated-near"));
    QVERIFY(chosen == matchup);
    // Back to a law without parameters: none carried over.
    bench.action(QStringLiteral("law-lead"))->trigger();
    QCOMPARE(bench.window->replayJob(1, 0, std::nullopt).params.law.values[0], 0.0);
}

#endif // NEAR_PLUGIN_FILE

QTEST_MAIN(TestWindowPlugins)
#include "tst_windowplugins.moc"
