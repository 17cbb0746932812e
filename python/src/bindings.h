#ifndef BINDINGS_H
#define BINDINGS_H

#include <pybind11/pybind11.h>

// The parts of the extension module, each adding its functions and classes.
namespace Binding {

// laws(), targets(), parameters(), load_plugin().
void addRegistry(pybind11::module_ &module);
// The runs over a grid: sweeps, envelopes, comparisons.
void addSweep(pybind11::module_ &module);
// One cell's outcomes, one engagement's trace, the stepping engagement.
void addTrace(pybind11::module_ &module);

} // namespace Binding

#endif // BINDINGS_H
