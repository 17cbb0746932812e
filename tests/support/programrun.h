#ifndef PROGRAMRUN_H
#define PROGRAMRUN_H

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// One of the programs run as a process, as a user runs it, for the tests that
// check exit statuses and what lands on standard output and error.
struct ProgramRun
{
    int exitCode = -1; // -1: it crashed or did not finish in time
    QByteArray out;
    QByteArray err;

    static constexpr int TimeoutMs = 120000;

    // Waits for `process`, started by the caller, and collects what it wrote.
    static ProgramRun finish(QProcess &process)
    {
        ProgramRun run;
        if (!process.waitForFinished(TimeoutMs) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    // Runs `program` in `workingDirectory` (the test's own when empty), its
    // standard output into `standardOutputFile` when one is named.
    static ProgramRun start(const QString &program, const QStringList &arguments,
                            const QString &workingDirectory = QString(),
                            const QString &standardOutputFile = QString())
    {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        if (!standardOutputFile.isEmpty())
            process.setStandardOutputFile(standardOutputFile);
        process.start(program, arguments);
        return finish(process);
    }
};

#endif // PROGRAMRUN_H
