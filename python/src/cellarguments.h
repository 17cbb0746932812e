#ifndef CELLARGUMENTS_H
#define CELLARGUMENTS_H

#include "traceoptions.h"

#include "pursuit/laneengine.h"

#include <string>
#include <vector>

namespace Binding::CellArguments {

// How a cell's engagements run: how many, on which engine and threads.
struct RunSettings
{
    int engagements = 0;
    Pursuit::Engine engine = Pursuit::bestEngine();
    int threads = 0; // 0: one per core
};

// Loads the plugins that interception-trace's command line names (and those
// of the search path), as the program does before it reads the rest, under
// the module's lock for a load (runlock.h). Throws pybind11::value_error
// with the program's message.
void loadPlugins(const std::vector<std::string> &arguments);

// interception-trace's command line (`arguments` starts with the program's
// name) read by the program's parser; the plugins it names are loaded
// first (loadPlugins). Throws std::invalid_argument (ValueError in Python)
// with the program's message.
Trace::TraceOptions traceOptions(const std::vector<std::string> &arguments);

// --engagements, --engine and --threads as interception-sweep reads them,
// with its limits and messages (`arguments` starts with the program's name).
// Throws std::invalid_argument (ValueError in Python) with the program's
// message.
RunSettings runSettings(const std::vector<std::string> &arguments);

} // namespace Binding::CellArguments

#endif // CELLARGUMENTS_H
