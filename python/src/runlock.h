#ifndef RUNLOCK_H
#define RUNLOCK_H

#include <string>
#include <vector>

namespace Binding {

// Keeps the module's runs and its plugin loads apart. Every run (a sweep,
// a cell's outcomes, a trace, a listing of the registries) holds the lock
// shared for its whole duration, on whichever threads its work runs; a
// load holds it alone. So a load waits for the runs in flight, and no run
// reads the registries while a plugin is appended to them; runs from
// several Python threads still go side by side. Taken with the GIL held:
// it waits with the GIL released, and Ctrl+C (or a pending signal's
// exception) while it waits raises, with nothing held.
class RunLock
{
public:
    enum class Use { Run, Load };

    explicit RunLock(Use use);
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

private:
    Use m_use;
};

// Loads the plugins of the search path (INTERCEPTION_BENCH_PLUGIN_PATH), then
// `files` (paths as the file system's bytes), as the programs load theirs
// before anything else, holding the lock for a load; takes no lock where
// there is nothing to load. Throws pybind11::value_error with the loader's
// message after `keyword` ("plugins: /tmp/x.so: no such file"), and loads
// nothing more.
void loadPlugins(const std::vector<std::string> &files, const std::string &keyword);

} // namespace Binding

#endif // RUNLOCK_H
