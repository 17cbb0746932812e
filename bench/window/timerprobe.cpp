// Loaded into interception-bench by `-plugin timerprobe` (with QT_PLUGIN_PATH
// naming this build's plugins folder), it finds the main window's 20 ms frame
// timer once the event loop runs, counts its timeout signals, and once a
// second appends a line to the file named by $TIMERPROBE_OUTPUT:
//
//   milliseconds since the window was found, timer events so far, ticks so far
//
// The ticks are read from the status bar ("... N in all"), so they are known
// only while the figures are not reset.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

namespace {

class TimerProbe : public QObject
{
public:
    TimerProbe() { QTimer::singleShot(0, this, [this] { attach(); }); }

private:
    void attach()
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *widget : windows) {
            auto *window = qobject_cast<QMainWindow *>(widget);
            if (!window)
                continue;
            const QList<QTimer *> timers = window->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
            for (QTimer *timer : timers) {
                if (timer->interval() == 20) {
                    m_window = window;
                    connect(timer, &QTimer::timeout, this, [this] { ++m_events; });
                }
            }
        }
        if (!m_window)
            qFatal("timerprobe: no main window with a 20 ms timer");
        m_output.setFileName(qEnvironmentVariable("TIMERPROBE_OUTPUT"));
        if (!m_output.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            qFatal("timerprobe: cannot write $TIMERPROBE_OUTPUT");
        m_clock.start();
        auto *report = new QTimer(this);
        connect(report, &QTimer::timeout, this, [this] { write(); });
        report->start(1000);
    }

    void write()
    {
        qint64 ticks = -1;
        if (auto *label = m_window->statusBar()->findChild<QLabel *>(QStringLiteral("tick"))) {
            static const QRegularExpression inAll(QStringLiteral("(\\d+) in all"));
            const QRegularExpressionMatch match = inAll.match(label->text());
            if (match.hasMatch())
                ticks = match.captured(1).toLongLong();
        }
        m_output.write(QStringLiteral("%1,%2,%3\n").arg(m_clock.elapsed()).arg(m_events).arg(ticks).toLatin1());
        m_output.flush();
    }

    QMainWindow *m_window = nullptr;
    qint64 m_events = 0;
    QElapsedTimer m_clock;
    QFile m_output;
};

} // namespace

class TimerProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "timerprobe.json")

public:
    QObject *create(const QString &, const QString &) override { return new TimerProbe; }
};

#include "timerprobe.moc"
