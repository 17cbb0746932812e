// Python's headers before Qt's, whose "slots" they would otherwise meet.
#include "pythonwait.h"

#include "runlock.h"

#include "pluginoption.h"

#include "pursuit/plugins.h"

#include <shared_mutex>

namespace py = pybind11;

namespace Binding {

namespace {

std::shared_timed_mutex &runMutex()
{
    static std::shared_timed_mutex mutex;
    return mutex;
}

bool tryLock(RunLock::Use use)
{
    return use == RunLock::Use::Run ? runMutex().try_lock_shared() : runMutex().try_lock();
}

bool tryLockFor(RunLock::Use use)
{
    return use == RunLock::Use::Run ? runMutex().try_lock_shared_for(PythonWait::PollInterval)
                                    : runMutex().try_lock_for(PythonWait::PollInterval);
}

} // namespace

RunLock::RunLock(Use use) : m_use(use)
{
    if (tryLock(use))
        return;
    for (;;) {
        bool locked = false;
        {
            const py::gil_scoped_release release;
            locked = tryLockFor(use);
        }
        if (locked)
            return;
        if (PyErr_CheckSignals() != 0)
            throw py::error_already_set();
    }
}

RunLock::~RunLock()
{
    if (m_use == Use::Run)
        runMutex().unlock_shared();
    else
        runMutex().unlock();
}

void loadPlugins(const QStringList &arguments)
{
    if (Tool::PluginOption::files(arguments).isEmpty()
        && qEnvironmentVariableIsEmpty(Pursuit::PluginPathVariable))
        return;
    const RunLock lock(RunLock::Use::Load);
    const QString problem = Tool::PluginOption::load(arguments);
    if (!problem.isEmpty())
        throw py::value_error(problem.toStdString());
}

} // namespace Binding
