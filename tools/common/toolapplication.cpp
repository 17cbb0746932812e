#include "toolapplication.h"

#include "argumenttext.h"
#include "outputfile.h"

#include <QCoreApplication>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Tool::ToolApplication {

namespace {

bool outputClosed = false;

// Holds each of descriptors 0 to 2 that the program started without with
// /dev/null, so that the next file opened does not become standard output.
void holdStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (descriptor == STDOUT_FILENO)
            outputClosed = true;
        const int held = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
    }
}

} // namespace

bool standardOutputClosed()
{
    return outputClosed;
}

int exec(int argc, char *argv[], const Run &run)
{
    holdStandardDescriptors();
    OutputFile::removeTemporaryOnSignals();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(ArgumentText::decode(QByteArray(argv[i])));

    // Qt reads options of its own (-platform, -display, ...) from the command
    // line it gets; it gets only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    QCoreApplication app(qtArgc, argv);
    return run(arguments);
}

} // namespace Tool::ToolApplication
