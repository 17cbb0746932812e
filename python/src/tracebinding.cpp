#include "bindings.h"

namespace Binding {

void addTrace(pybind11::module_ &)
{
}

} // namespace Binding
