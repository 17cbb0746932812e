#ifndef PYTHONWAIT_H
#define PYTHONWAIT_H

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace Binding {

// Runs a long piece of C++ work on a thread of its own, without the GIL,
// while the Python thread that asked for it waits and stays responsive:
// every PollInterval it calls the progress callback (if any) with how far
// the work is, and checks for signals. Ctrl+C (KeyboardInterrupt), or any
// exception of the callback, sets the stop request, which the work polls;
// once the work has ended the Python exception is raised again, and the
// interpreter stays usable.
//
//     PythonWait wait(progress);
//     wait.run([&] {
//         runner.setStopRequest(&wait.stopRequest());
//         runner.setProgressCallback([&](qint64 d, qint64 t) { wait.report(d, t); });
//         result = runner.run();
//     });
class PythonWait
{
public:
    static constexpr std::chrono::milliseconds PollInterval{100};

    // `progress` is None or a callable progress(done, total).
    explicit PythonWait(pybind11::object progress);

    // Runs `work` to its end, with the GIL released. Raises the Python
    // exception that stopped it, or throws what the work threw. Called with
    // the GIL held.
    void run(const std::function<void()> &work);

    // Set once the work should stop early; the work reads it from any thread.
    const std::atomic<bool> &stopRequest() const { return m_stop; }
    // How far the work is: thread-safe, called by the work.
    void report(std::int64_t done, std::int64_t total);

private:
    // Both throw pybind11::error_already_set for a signal's or the
    // callback's exception.
    void checkSignals();
    void callProgress(bool ended);

    pybind11::object m_progress;
    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_done{0};
    std::atomic<std::int64_t> m_total{0};
};

} // namespace Binding

#endif // PYTHONWAIT_H
