// registry-text markdown
//     The README's tables of the laws and target motions, with the lines
//     that mark them there.
// registry-text window-manual TEMPLATE OUTPUT
//     The window's manual page: TEMPLATE with its marker line replaced by
//     the entries of the Law menu.

#include "lawtables.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// The line of the window manual's template that the Law menu's entries replace.
constexpr char ManualMarker[] = ".\\\" The Law menu's entries, from the registrations.\n";

int usage()
{
    std::fputs("usage: registry-text markdown\n"
               "       registry-text window-manual TEMPLATE OUTPUT\n",
               stderr);
    return 2;
}

int writeManual(const QString &templatePath, const QString &outputPath)
{
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "registry-text: cannot read %s\n", qPrintable(templatePath));
        return 1;
    }
    QString page = QString::fromUtf8(in.readAll());
    const QString marker = QString::fromUtf8(ManualMarker);
    if (page.count(marker) != 1) {
        std::fprintf(stderr, "registry-text: %s holds the marker line %d times, not once\n",
                     qPrintable(templatePath), int(page.count(marker)));
        return 1;
    }
    page.replace(marker, Tool::LawTables::windowManual());
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0
        || !out.flush()) {
        std::fprintf(stderr, "registry-text: cannot write %s\n", qPrintable(outputPath));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments == QStringList{QStringLiteral("markdown")}) {
        QTextStream(stdout) << Tool::LawTables::markdown();
        return 0;
    }
    if (arguments.size() == 3 && arguments.first() == QLatin1String("window-manual"))
        return writeManual(arguments.at(1), arguments.at(2));
    return usage();
}
