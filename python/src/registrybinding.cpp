#include "bindings.h"

namespace Binding {

void addRegistry(pybind11::module_ &)
{
}

} // namespace Binding
