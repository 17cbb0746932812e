#ifndef TOOLAPPLICATION_H
#define TOOLAPPLICATION_H

#include <QStringList>

#include <functional>

// The entry of a headless program: takes the command line before Qt sees it
// (file names keep their bytes, and Qt gets none of the program's options),
// makes sure that standard input, output and error are open (so that no
// file the program opens takes their place), removes a half-written output
// on SIGINT and SIGTERM, starts the core application (pictures are painted
// with cairo: no display and no GUI application) and returns what the
// command returns.
namespace Tool::ToolApplication {

using Run = std::function<int(const QStringList &arguments)>;

int exec(int argc, char *argv[], const Run &run);

// Whether standard output was closed when the program started.
bool standardOutputClosed();

} // namespace Tool::ToolApplication

#endif // TOOLAPPLICATION_H
