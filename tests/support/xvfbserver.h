#ifndef XVFBSERVER_H
#define XVFBSERVER_H

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

// A private Xvfb on the first free display, stopped with the object.
class XvfbServer
{
public:
    ~XvfbServer() { stop(); }

    // Starts the server; returns its display name (":N"), empty on failure.
    QString start(int timeoutMs = 60000)
    {
        // -displayfd picks a free display number and reports it once the server accepts clients.
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()
               && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
        const QByteArray number = m_process.readLine().trimmed();
        return number.isEmpty() ? QString() : QLatin1Char(':') + QString::fromLatin1(number);
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

#endif // XVFBSERVER_H
