#ifndef TRACETABLE_H
#define TRACETABLE_H

#include "pursuit/run/engagementtrace.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Binding {

// One engagement traced tick by tick, as the module hands it to Python: the
// recorded trace, which writes interception-trace's CSV, and its table's
// columns in the CSV's order: tick as int64, every number as float64 (each
// the double the CSV writes in its shortest form), event as str (empty but
// on the last row). The number columns are NumPy arrays over the trace's
// own memory, which they keep alive.
class TraceTable
{
public:
    explicit TraceTable(Pursuit::Run::EngagementTrace trace);

    const Pursuit::Run::EngagementTrace &trace() const { return m_trace; }
    // interception-trace's CSV of the engagement, byte for byte.
    std::string csv() const;
    // (name, values, decimals) per column, in the CSV's order: values an
    // array over `self`'s memory or a list of str; decimals None for the
    // ticks and the event, -1 (the shortest form) for every number.
    static pybind11::list columns(const pybind11::object &self);

    static void bind(pybind11::module_ &module);

private:
    void addNumbers(std::string_view name, std::vector<double> values);

    Pursuit::Run::EngagementTrace m_trace;
    std::vector<std::int64_t> m_ticks;
    std::vector<std::string> m_names; // of the number columns, in order
    std::deque<std::vector<double>> m_numbers;
    std::vector<std::string> m_events;
};

} // namespace Binding

#endif // TRACETABLE_H
