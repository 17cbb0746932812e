// pursuit-digest run as a user runs it: what it refuses and how its messages
// show the arguments, standard output that cannot be written, and the
// --bytes file, made sure of before the run and written whole after it.

#include "programrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program each test starts as its own process, named by the DIGEST_EXECUTABLE macro.
const QString Digest = QStringLiteral(DIGEST_EXECUTABLE);

// Every outcome's 13 bytes, 37 cells of 200 engagements.
constexpr qint64 HashedBytes = 13 * 37 * 200;

} // namespace

// Each slot with a _data partner runs once per row that partner adds. Every test starts
// pursuit-digest through ProgramRun::start and judges it only by its exit status, standard output,
// standard error and the files it leaves.
class TestDigestCommand : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void matchups_data();
    void matchups();
    void standardOutputFull_data();
    void standardOutputFull();
    void bytesRefusedBeforeTheRun_data();
    void bytesRefusedBeforeTheRun();
    void bytesWritten_data();
    void bytesWritten();
};

// The message column holds only the start of standard error after the program's prefix, so rows
// can stop before lists the program appends, as in "is none of ". The doubled backslashes in the
// source stand for single backslashes: a newline argument must show as the two characters \n, not
// break the line.
void TestDigestCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message"); // after "pursuit-digest: "

    // A thread count is refused for a leading space, a plus sign, or a value past 64 even when
    // written with leading zeros.
    QTest::newRow("count after a space") << QStringList{"-j", " 1"}
                                         << QByteArray("-j: ' 1' is not a thread count from 1 to 64");
    QTest::newRow("signed count") << QStringList{"-j", "+2"}
                                  << QByteArray("-j: '+2' is not a thread count from 1 to 64");
    QTest::newRow("count past 64") << QStringList{"-j", "00065"}
                                   << QByteArray("-j: '00065' is not a thread count from 1 to 64");
    QTest::newRow("control characters")
            << QStringList{"--engine", "a\nb\x1b[2J\t\x7f\u0085"}
            << QByteArray("--engine: 'a\\nb\\x1b[2J\\t\\x7f\\u0085' is none of ");
    QTest::newRow("bidi override and zero-width space")
            << QStringList{"--x\u202eevil\u200b"}
            << QByteArray("unknown option '--x\\u202eevil\\u200b'");
    QTest::newRow("unknown law") << QStringList{"--law", "Lead"}
                                 << QByteArray("--law: 'Lead' is not a law (");
    QTest::newRow("unknown target") << QStringList{"--target", "zig:period=3"}
                                    << QByteArray("--target: 'zig' is not a target motion (");
    QTest::newRow("target parameter unknown")
            << QStringList{"--target", "weave:speed=3"}
            << QByteArray("--target: 'speed' is not a parameter of weave (weave takes ");
    QTest::newRow("target parameter below its range")
            << QStringList{"--target", "weave:amplitude=-1"}
            << QByteArray("--target: weave's amplitude '-1' is not a number from 0 to ");
    QTest::newRow("target parameter with an exponent")
            << QStringList{"--target", "weave:period=1e2"}
            << QByteArray("--target: weave's period '1e2' is not a number from ");
    QTest::newRow("target parameter given twice")
            << QStringList{"--target", "weave:period=90,period=90"}
            << QByteArray("--target: 'period' given twice");
    QTest::newRow("engagement parameter unknown")
            << QStringList{"--param", "speed=3"}
            << QByteArray("--param: 'speed' is not an engagement parameter (target_speed, ");
    QTest::newRow("engagement parameter without a value")
            << QStringList{"--param", "noise"} << QByteArray("--param: 'noise' is not NAME=VALUE");
    // Noise goes in steps of 0.01, so 0.005 lies between two steps and is refused though it is
    // within the range.
    QTest::newRow("engagement parameter between its steps")
            << QStringList{"--param", "noise=0.005"}
            << QByteArray("--param: '0.005' is not a value of noise (0.00 to 50.00 in steps of 0.01)");
    QTest::newRow("engagement parameter past its range")
            << QStringList{"--param", "bias=45.1"}
            << QByteArray("--param: '45.1' is not a value of bias (-45.0 to 45.0 in steps of 0.1)");
    // Minus zero is refused for delay, while matchups accepts "bias=-0.0", whose range is signed.
    QTest::newRow("engagement parameter signed where it cannot be")
            << QStringList{"--param", "delay=-0"}
            << QByteArray("--param: '-0' is not a value of delay");
    QTest::newRow("engagement parameter with an exponent")
            << QStringList{"--param", "lag=1e1"} << QByteArray("--param: '1e1' is not a value of lag");
    QTest::newRow("engagement parameter given twice")
            << QStringList{"--param", "lag=1", "--param", "lag=1"}
            << QByteArray("--param: lag is given twice");
    QTest::newRow("no engagements") << QStringList{"-n", "0"}
                                    << QByteArray("-n: '0' is not a whole number from 1 to ");
    // An argument of "--" and 98 é is 100 characters; the message keeps its first 60 characters,
    // the dashes and 58 é, then an ellipsis and the full length.
    QTest::newRow("long value cut")
            << QStringList{"--" + QString(98, QChar(u'é'))}
            << "unknown option '--" + QString(58, QChar(u'é')).toUtf8() + "…' (100 characters)";
}

// A refusal is status 2, nothing on standard output, and exactly one line on standard error,
// ending with the pointer to --help.
void TestDigestCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const ProgramRun run = ProgramRun::start(Digest, arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("pursuit-digest: " + message), run.err.constData());
    QVERIFY2(run.err.endsWith(" (see --help)\n"), run.err.constData());
    // One newline in all shows the escaping kept any newline in the argument out of the message.
    QCOMPARE(run.err.count('\n'), 1);
}

// Pairs of argument lists and whether their digests must match. A row is true where the second
// list only writes out what the first leaves to defaults, so -n 3 alone must equal the lead law
// against the drift target.
void TestDigestCommand::matchups_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");
    const QStringList few{"-n", "3"};
    QTest::newRow("the standard one named") << few << few + QStringList{"--law", "lead", "--target", "drift"} << true;
    QTest::newRow("defaults written out")
            << few + QStringList{"--target", "weave"}
            << few + QStringList{"--target", "weave:period=120,amplitude=2.0"} << true;
    QTest::newRow("a parameter changed")
            << few + QStringList{"--target", "weave"}
            << few + QStringList{"--target", "weave:period=90"} << false;
    QTest::newRow("another law") << few << few + QStringList{"--law", "pn"} << false;
    QTest::newRow("engagement defaults written out")
            << few
            << few + QStringList{"--param", "interceptor_speed=3.0", "--param", "noise=0.00",
                                 "--param", "bias=-0.0", "--param", "jitter_max=4"}
            << true;
    // 1.50000 and 1.5 are one level of noise, so the extra zeros must not change the digest.
    QTest::newRow("trailing zeros past the scale's decimals")
            << few + QStringList{"--param", "noise=1.5"}
            << few + QStringList{"--param", "noise=1.50000"} << true;
    QTest::newRow("an engagement parameter changed")
            << few << few + QStringList{"--param", "capture_radius=10.1"} << false;
    QTest::newRow("fewer engagements") << few << QStringList{"-n", "2"} << false;
}

// Both runs must succeed before their digests are compared.
void TestDigestCommand::matchups()
{
    // What --law, --target and -n name is what the grid runs.
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    const ProgramRun a = ProgramRun::start(Digest, first);
    const ProgramRun b = ProgramRun::start(Digest, second);
    QCOMPARE(a.exitCode, 0);
    QCOMPARE(b.exitCode, 0);
    // 65 bytes are the 64 hex digits of a SHA-256 digest and a newline, the form bytesWritten
    // checks.
    QCOMPARE(a.out.size(), 65);
    QCOMPARE(a.out == b.out, same);
}

void TestDigestCommand::standardOutputFull_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("what");
    QTest::newRow("help") << "--help" << QByteArray("the help");
    QTest::newRow("engines") << "--list-engines" << QByteArray("the engines");
    QTest::newRow("laws") << "--list-laws" << QByteArray("the laws");
    QTest::newRow("targets") << "--list-targets" << QByteArray("the target motions");
}

// Standard output goes to /dev/full, where every write fails with "No space left on device"; the
// program must report that and exit with status 1 rather than 0.
void TestDigestCommand::standardOutputFull()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, what);
    const ProgramRun run =
            ProgramRun::start(Digest, {option}, QString(), QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "pursuit-digest: cannot write " + what
                     + " to standard output: No space left on device\n");
}

// Names are resolved in the temporary folder, where the test makes "dangling", a link to a file
// that does not exist. An empty name is refused as a missing file.
void TestDigestCommand::bytesRefusedBeforeTheRun_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("missing folder") << "no/such/bytes" << QByteArray("No such file or directory");
    QTest::newRow("empty name") << "" << QByteArray("No such file or directory");
    QTest::newRow("a folder") << "." << QByteArray("Is a directory");
    QTest::newRow("link to nothing") << "dangling"
                                     << QByteArray("it is a symbolic link to a file that does not exist");
}

void TestDigestCommand::bytesRefusedBeforeTheRun()
{
    // Refused as input is, status 2 and no digest: the grid never ran.
    QFETCH(QString, name);
    QFETCH(QByteArray, reason);
    QTemporaryDir dir;
    // QFile::link takes the target first and the link's name second, so "dangling" points to
    // "nothing", which is never made.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath(QStringLiteral("dangling"))));
    const ProgramRun run = ProgramRun::start(Digest, {"--bytes", name}, dir.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "pursuit-digest: --bytes: cannot write '" + name.toUtf8() + "': " + reason
                     + "\n");
    // Afterwards the folder still holds only the link: the program made no file, either through
    // the link or beside it. System is included so the link, which leads nowhere, is still listed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"dangling"});
}

// The second row's old file is 1000 bytes longer than the output, so a file written over without
// being cut short would keep a tail and fail the size check.
void TestDigestCommand::bytesWritten_data()
{
    QTest::addColumn<QByteArray>("old"); // the file's contents before, if it exists
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("longer file replaced") << QByteArray(HashedBytes + 1000, 'x');
}

void TestDigestCommand::bytesWritten()
{
    // A file there before is replaced whole and stays its owner's, with its
    // group and mode, though root writes it.
    QFETCH(QByteArray, old);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes"));
    const QByteArray name = QFile::encodeName(path);
    // An owner and group that are not the test's own; chown to them works only as root, so they
    // are set and checked only when the test runs as root and the file exists beforehand.
    constexpr uid_t Owner = 4321;
    constexpr gid_t Group = 8765;
    const bool givenAway = !old.isEmpty() && ::geteuid() == 0;
    if (!old.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        // A mode that the program would not choose itself, so keeping it is visible.
        QCOMPARE(::chmod(name.constData(), 0604), 0);
        if (givenAway)
            QCOMPARE(::chown(name.constData(), Owner, Group), 0);
    }
    // Two threads; the other settings are the defaults, which give 13 × 37 × 200 = 96200 bytes.
    const ProgramRun run = ProgramRun::start(Digest, {"-j", "2", "--bytes", path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), HashedBytes);
    // The digest printed must be the SHA-256 of exactly the bytes left in the file.
    QCOMPARE(run.out, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n');
    // Hidden is included so a temporary file left over by the write would show up and fail the
    // comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bytes"});
    // A new file has no mode or owner from before to compare.
    if (old.isEmpty())
        return;
    struct stat status;
    QCOMPARE(::stat(name.constData(), &status), 0);
    // Masking with 07777 keeps the permission and setuid, setgid and sticky bits and drops the
    // file type.
    QCOMPARE(status.st_mode & 07777, mode_t(0604));
    if (givenAway) {
        QCOMPARE(status.st_uid, Owner);
        QCOMPARE(status.st_gid, Group);
    }
}

// The tests start processes and read files, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestDigestCommand)
#include "tst_digestcommand.moc"
