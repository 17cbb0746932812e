/*
 * Reports the bytes of memory available to new allocations. It prefers the kernel's MemAvailable
 * line, then sysconf's available pages times the page size, and otherwise the largest uint64_t.
 */
#include "availablememory.h"

#include <unistd.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace Binding {

std::uint64_t availableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        std::istringstream fields(line);
        std::string name, unit;
        std::uint64_t kibibytes = 0;
        // A line such as "MemAvailable: 8000000 kB" yields 8000000 × 1024 = 8192000000 bytes.
        if (fields >> name >> kibibytes >> unit && name == "MemAvailable:" && unit == "kB")
            return kibibytes * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(pages) * std::uint64_t(pageSize);
}

} // namespace Binding
