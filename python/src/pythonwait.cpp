#include "pythonwait.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace Binding {

PythonWait::PythonWait(py::object progress) : m_progress(std::move(progress))
{
}

void PythonWait::report(std::int64_t done, std::int64_t total)
{
    m_total.store(total, std::memory_order_relaxed);
    m_done.store(done, std::memory_order_relaxed);
}

void PythonWait::run(const std::function<void()> &work)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr workFailure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            workFailure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        ended.notify_all();
    });

    std::exception_ptr pythonFailure; // a signal's or the callback's
    for (bool done = false; !done;) {
        {
            const py::gil_scoped_release release;
            std::unique_lock<std::mutex> lock(mutex);
            done = ended.wait_for(lock, PollInterval, [&finished] { return finished; });
        }
        if (pythonFailure)
            continue; // stopping: wait for the work in silence
        try {
            checkSignals();
            if (!workFailure)
                callProgress(done); // the last time with the final count
        } catch (...) {
            pythonFailure = std::current_exception();
            m_stop.store(true);
        }
    }
    worker.join(); // it has ended
    if (pythonFailure)
        std::rethrow_exception(pythonFailure);
    if (workFailure)
        std::rethrow_exception(workFailure);
}

void PythonWait::checkSignals()
{
    if (PyErr_CheckSignals() != 0)
        throw py::error_already_set();
}

// Before the work knows its total there is nothing to tell, unless it has
// ended without one.
void PythonWait::callProgress(bool ended)
{
    const std::int64_t total = m_total.load(std::memory_order_relaxed);
    if (m_progress.is_none() || (total == 0 && !ended))
        return;
    m_progress(m_done.load(std::memory_order_relaxed), total);
}

} // namespace Binding
