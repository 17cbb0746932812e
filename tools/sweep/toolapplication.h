#ifndef TOOLAPPLICATION_H
#define TOOLAPPLICATION_H

#include <QStringList>

#include <functional>

namespace Sweep {

// The entry of a headless program: takes the command line before Qt sees it
// (file names keep their bytes), starts the GUI application on the offscreen
// platform when the command will paint (fonts need it; no display ever does)
// and the core application otherwise, and returns what the command returns.
class ToolApplication
{
public:
    using Paints = std::function<bool(const QStringList &arguments)>;
    using Run = std::function<int(const QStringList &arguments)>;

    static int exec(int argc, char *argv[], const Paints &paints, const Run &run);
};

} // namespace Sweep

#endif // TOOLAPPLICATION_H
