#ifndef TOOLAPPLICATION_H
#define TOOLAPPLICATION_H

#include <QStringList>

#include <functional>

// The entry of a headless program: takes the command line before Qt sees it
// (file names keep their bytes, and Qt gets none of the program's options),
// makes sure that standard input, output and error are open (so that no
// file the program opens takes their place), removes a half-written output
// on SIGINT and SIGTERM, starts the GUI application on the offscreen
// platform when the command will paint (fonts need it; no display ever does)
// and the core application otherwise, and returns what the command returns.
namespace Tool::ToolApplication {

using Paints = std::function<bool(const QStringList &arguments)>;
using Run = std::function<int(const QStringList &arguments)>;

int exec(int argc, char *argv[], const Paints &paints, const Run &run);

// Whether standard output was closed when the program started.
bool standardOutputClosed();

} // namespace Tool::ToolApplication

#endif // TOOLAPPLICATION_H
