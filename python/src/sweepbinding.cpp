#include "bindings.h"

namespace Binding {

void addSweep(pybind11::module_ &)
{
}

} // namespace Binding
