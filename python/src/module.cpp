/*
 * Builds the _core module, adding its docstring, version, then registry, sweep and trace bindings.
 */
#include "bindings.h"

PYBIND11_MODULE(_core, module)
{
    module.doc() = "The interception bench's core, as the interception_bench package uses it.";
    module.attr("__version__") = BENCH_VERSION;
    Binding::addRegistry(module);
    Binding::addSweep(module);
    Binding::addTrace(module);
}
