// Python's headers before Qt's, whose "slots" they would otherwise meet.
#include "pythonwait.h"

#include "runlock.h"

#include "pursuit/plugins.h"

#include <cstdlib>
#include <shared_mutex>
#include <sstream>

namespace py = pybind11;

namespace Binding {

namespace {

// One mutex for the whole process, built on first use and shared by every RunLock, so a Load
// excludes all Runs and other Loads while Runs hold it together.
std::shared_timed_mutex &runMutex()
{
    static std::shared_timed_mutex mutex;
    return mutex;
}

bool tryLock(RunLock::Use use)
{
    // Run takes the mutex shared and Load takes it alone; this first try keeps the GIL, which
    // avoids a release when nothing is waiting.
    return use == RunLock::Use::Run ? runMutex().try_lock_shared() : runMutex().try_lock();
}

bool tryLockFor(RunLock::Use use)
{
    return use == RunLock::Use::Run ? runMutex().try_lock_shared_for(PythonWait::PollInterval)
                                    : runMutex().try_lock_for(PythonWait::PollInterval);
}

// A loader's message on one line: its runs of white space as one space.
std::string oneLine(const char *text)
{
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

} // namespace

RunLock::RunLock(Use use) : m_use(use)
{
    if (tryLock(use))
        return;
    // Each pass releases the GIL only while it waits one PythonWait::PollInterval, then takes it
    // back to check signals. A pending exception throws while the lock is not held, so no
    // destructor has to unlock anything.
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
    // Unlocks the same way the constructor locked, chosen by m_use.
    if (m_use == Use::Run)
        runMutex().unlock_shared();
    else
        runMutex().unlock();
}

void loadPlugins(const std::vector<std::string> &files, const std::string &keyword)
{
    const char *path = std::getenv(Pursuit::PluginPathVariable);
    // If there are no files and the variable is unset or empty, this returns without taking the
    // lock.
    if (files.empty() && (!path || !*path))
        return;
    // Waits for the runs in flight to finish before any registry is appended to.
    const RunLock lock(RunLock::Use::Load);
    try {
        Pursuit::loadPluginsFromEnvironment();
    } catch (const Pursuit::PluginError &error) {
        throw py::value_error(std::string(Pursuit::PluginPathVariable) + ": "
                              + oneLine(error.what()));
    }
    // The first failing file throws, and no file after it is tried.
    for (const std::string &file : files) {
        if (file.empty())
            throw py::value_error(keyword + ": empty file name");
        try {
            Pursuit::loadPlugin(file);
        } catch (const Pursuit::PluginError &error) {
            throw py::value_error(keyword + ": " + oneLine(error.what()));
        }
    }
}

} // namespace Binding
