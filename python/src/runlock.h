#ifndef RUNLOCK_H
#define RUNLOCK_H

#include <QStringList>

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

// Loads the plugins of the search path (INTERCEPTION_BENCH_PLUGIN_PATH) and
// those that `arguments` (a program's command line) names with --plugin, as
// the programs do, holding the lock for a load; takes no lock where there is
// nothing to load. Throws pybind11::value_error with the programs' message.
void loadPlugins(const QStringList &arguments);

} // namespace Binding

#endif // RUNLOCK_H
