#ifndef AVAILABLEMEMORY_H
#define AVAILABLEMEMORY_H

#include <cstdint>

namespace Binding {

// Bytes of memory the machine can give new allocations without swapping:
// the kernel's MemAvailable (/proc/meminfo), or where that cannot be read,
// the free pages that sysconf counts; the largest number where neither
// tells.
std::uint64_t availableMemory();

} // namespace Binding

#endif // AVAILABLEMEMORY_H
